// The ValueType of ValueRef<T> fields: an inline JSON value, or {"variable": path}, or
// {"constant": path}.
#pragma once

#include "engine/data/value_types.h"
#include "game/shared/value_ref.h"

template <class T>
class ValueRefValueType final : public engine::TypedValueType<ValueRef<T>> {
  using Value = Stored<T>;

 public:
  ValueRefValueType() : engine::TypedValueType<ValueRef<T>>("ValueRef", engine::ValueKind::Other) {}
  std::string Name() const override { return "ValueRef<" + engine::ValueTypeOf<Value>().Name() + ">"; }

  engine::Json Save(const void* value, engine::SaveContext& ctx) const override {
    const ValueRef<T>& ref = this->As(value);
    switch (ref.GetSource()) {
      case ValueRef<T>::Source::Variable:
        return engine::Json{{"variable", ctx.AssetPath(ref.Variable().Handle())}};
      case ValueRef<T>::Source::Constant:
        return engine::Json{{"constant", ctx.AssetPath(ref.Constant().Handle())}};
      default:
        return engine::ValueTypeOf<Value>().Save(&ref.InlineValue(), ctx);
    }
  }

  void Load(const engine::Json& json, void* value, engine::LoadContext& ctx) const override {
    ValueRef<T>& ref = this->As(value);
    // An object with one "variable" or "constant" key is a reference; an inline value of a
    // record type is also an object, but never with only such a key.
    if (json.is_object() && json.size() == 1 && (json.contains("variable") || json.contains("constant"))) {
      bool variable = json.contains("variable");
      const char* key = variable ? "variable" : "constant";
      engine::PathScope scope(ctx, key);
      const engine::Json& path = json[key];
      if (path.is_null()) {
        // Set to read an asset that is not given: reads as the default, reports unassigned.
        if (variable) ref.SetVariable(nullptr); else ref.SetConstant(nullptr);
        return;
      }
      if (!path.is_string()) return ctx.Error("expected an asset path string");
      if (variable) {
        auto h = ctx.ResolveAsset(path.get<std::string>(), engine::TypeOf<SharedVariable<T>>());
        ref.SetVariable(engine::Ref<SharedVariable<T>>::FromHandle(h));
      } else {
        auto h = ctx.ResolveAsset(path.get<std::string>(), engine::TypeOf<SharedConstant<T>>());
        ref.SetConstant(engine::Ref<SharedConstant<T>>::FromHandle(h));
      }
      return;
    }
    Value inlineValue{};
    engine::ValueTypeOf<Value>().Load(json, &inlineValue, ctx);
    ref.SetInline(std::move(inlineValue));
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
