// The ValueType of ValueRef<T> fields: an inline JSON value, or {"variable": path}, or
// {"constant": path}.
#pragma once

#include "engine/types/value_types.h"
#include "game/shared/value_ref.h"

// What the data says a ValueRef reads: {"variable": path} or {"constant": path} name an
// asset, anything else is an inline value. Read and written out of line, so that the many
// files registering ValueRef fields need not compile the JSON library.
struct ValueRefLink {
  enum class Kind { Inline, Variable, Constant, Invalid };
  Kind kind = Kind::Inline;
  engine::ObjectHandle asset;  // null for a reference set to no asset ("variable": null)
};

// Reads a link, or else the inline value into `inlineValue` (of type `inlineType`).
ValueRefLink LoadValueRefLink(const engine::Json& json, const engine::TypeInfo& variableType,
                              const engine::TypeInfo& constantType, const engine::ValueType& inlineType,
                              void* inlineValue, engine::LoadContext& ctx);
void SaveValueRefLink(ValueRefLink::Kind kind, engine::ObjectHandle asset, engine::Json& out, engine::SaveContext& ctx);

template <class T>
class ValueRefValueType final : public engine::TypedValueType<ValueRef<T>> {
  using Value = Stored<T>;

 public:
  ValueRefValueType() : engine::TypedValueType<ValueRef<T>>("ValueRef", engine::ValueKind::Other) {}
  std::string Name() const override { return "ValueRef<" + engine::ValueTypeOf<Value>().Name() + ">"; }

  void Save(const void* value, engine::Json& out, engine::SaveContext& ctx) const override {
    const ValueRef<T>& ref = this->As(value);
    switch (ref.GetSource()) {
      case ValueRef<T>::Source::Variable:
        return SaveValueRefLink(ValueRefLink::Kind::Variable, ref.Variable().Handle(), out, ctx);
      case ValueRef<T>::Source::Constant:
        return SaveValueRefLink(ValueRefLink::Kind::Constant, ref.Constant().Handle(), out, ctx);
      default:
        return engine::ValueTypeOf<Value>().Save(&ref.InlineValue(), out, ctx);
    }
  }

  void Load(const engine::Json& json, void* value, engine::LoadContext& ctx) const override {
    ValueRef<T>& ref = this->As(value);
    Value inlineValue{};
    const ValueRefLink link = LoadValueRefLink(json, engine::TypeOf<SharedVariable<T>>(),
                                               engine::TypeOf<SharedConstant<T>>(),
                                               engine::ValueTypeOf<Value>(), &inlineValue, ctx);
    switch (link.kind) {
      case ValueRefLink::Kind::Variable:
        return ref.SetVariable(engine::Ref<SharedVariable<T>>::FromHandle(link.asset));
      case ValueRefLink::Kind::Constant:
        return ref.SetConstant(engine::Ref<SharedConstant<T>>::FromHandle(link.asset));
      case ValueRefLink::Kind::Inline:
        return ref.SetInline(std::move(inlineValue));
      case ValueRefLink::Kind::Invalid:
        return;
    }
  }

  bool HasRefs() const override { return true; }
  void VisitRefs(void* value, const engine::RefVisitor& visit) const override {
    ValueRef<T>& ref = this->As(value);
    if (ref.GetSource() != ValueRef<T>::Source::Inline) return;  // assets are never remapped
    const engine::ValueType& inner = engine::ValueTypeOf<Value>();
    if (!inner.HasRefs()) return;
    Value v = ref.InlineValue();
    inner.VisitRefs(&v, visit);
    ref.SetInline(std::move(v));
  }
};

template <class T>
struct engine::ValueTraits<ValueRef<T>> {
  static const ValueType& Get() {
    static const ValueRefValueType<T> type;
    return type;
  }
};
