// The ValueType of std::optional<T> fields: null in data for "not given", else the value.
#pragma once

#include <optional>

#include "engine/types/value_types.h"

namespace engine {

// Adapts the ValueType of T to std::optional<T>: the empty case is settled here, and a held value
// is passed on to ValueTypeOf<T>(). Empty is saved as JSON null and null loads as empty, while
// New, Delete and Copy come from TypedValueType.
template <class T>
class OptionalValueType final : public TypedValueType<std::optional<T>> {
 public:
  OptionalValueType() : TypedValueType<std::optional<T>>("optional", ValueKind::Other) {}
  std::string Name() const override { return ValueTypeOf<T>().Name() + " or null"; }
  bool Equal(const void* a, const void* b) const override {
    const auto& x = this->As(a);
    const auto& y = this->As(b);
    // Past this check both sides hold a value or neither does, so testing x alone guards both
    // dereferences.
    if (x.has_value() != y.has_value()) return false;
    return !x || ValueTypeOf<T>().Equal(&*x, &*y);
  }
  void Save(const void* value, Json& out, SaveContext& ctx) const override {
    const auto& v = this->As(value);
    if (v) {
      ValueTypeOf<T>().Save(&*v, out, ctx);
    } else {
      SetJsonNull(out);
    }
  }
  void Load(const Json& json, void* value, LoadContext& ctx) const override {
    auto& v = this->As(value);
    if (IsJsonNull(json)) {
      v.reset();
      return;
    }
    T loaded{};
    ValueTypeOf<T>().Load(json, &loaded, ctx);
    v = std::move(loaded);
  }
  // Answers for the type, not the value: it can be true while the optional is empty, so VisitRefs
  // still checks.
  bool HasRefs() const override { return ValueTypeOf<T>().HasRefs(); }
  void VisitRefs(void* value, const RefVisitor& visit) const override {
    auto& v = this->As(value);
    if (v) ValueTypeOf<T>().VisitRefs(&*v, visit);
  }
};

template <class T>
struct ValueTraits<std::optional<T>> {
  static const ValueType& Get() {
    static const OptionalValueType<T> type;
    return type;
  }
};

}  // namespace engine
