// The ValueType of DesignerEvent<T> fields, so components can hold them as data.
#pragma once

#include "engine/types/value_types.h"
#include "game/shared/designer_event.h"

// Lets reflected DesignerEvent<T> fields be saved, loaded and walked for object references. Save
// and Load hand the work to SaveBindings and LoadBindings, Load adding the type of the value the
// event carries, while VisitRefs goes through the bindings itself. The ValueTraits specialisation
// at the end gives out one shared instance per T.
template <class T>
class DesignerEventValueType final : public engine::TypedValueType<DesignerEvent<T>> {
 public:
  DesignerEventValueType() : engine::TypedValueType<DesignerEvent<T>>("DesignerEvent", engine::ValueKind::Other) {}
  std::string Name() const override {
    if constexpr (std::is_void_v<T>) {
      return "DesignerEvent";
    } else {
      return "DesignerEvent<" + engine::ValueTypeOf<Stored<T>>().Name() + ">";
    }
  }
  void Save(const void* value, engine::Json& out, engine::SaveContext& ctx) const override {
    SaveBindings(this->As(value), out, ctx);
  }
  void Load(const engine::Json& json, void* value, engine::LoadContext& ctx) const override {
    LoadBindings(json, this->As(value), EventValue(), ctx);
  }
  bool HasRefs() const override { return true; }
  void VisitRefs(void* value, const engine::RefVisitor& visit) const override {
    for (EventBinding& b : this->As(value).MutableBindings()) {
      // The target is visited as a handle copy, so a handle the visitor replaces reaches the
      // binding only through the write-back below.
      engine::ObjectHandle h = b.target.Handle();
      visit(h);
      b.target = engine::Ref<engine::Object>::FromHandle(h);
      if (b.argument.HasValue() && b.argument.Type()->HasRefs()) b.argument.Type()->VisitRefs(b.argument.Data(), visit);
    }
  }

 private:
  // Null stands for an event without a value, as void has no value type to pass to LoadBindings.
  static const engine::ValueType* EventValue() {
    if constexpr (std::is_void_v<T>) {
      return nullptr;
    } else {
      return &engine::ValueTypeOf<Stored<T>>();
    }
  }
};

template <class T>
struct engine::ValueTraits<DesignerEvent<T>> {
  static const ValueType& Get() {
    static const DesignerEventValueType<T> type;
    return type;
  }
};
