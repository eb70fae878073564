// ValueTypeOf<T>(): the ValueType of a C++ field type. Built in: bool, int, float,
// std::string, Vec2, Vec3, Quat, Rgba, registered enums, Ref<T>, std::vector<T> and
// registered records. Other types plug in by specialising ValueTraits<T> (the scene gives
// Ref<T> its type that way). The JSON work of the templates here is done out of line, so
// that the many files that register fields need not compile the JSON library.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/quat.h"
#include "engine/core/rgba.h"
#include "engine/core/vec2.h"
#include "engine/core/vec3.h"
#include "engine/types/serial_context.h"
#include "engine/types/type_info.h"
#include "engine/types/type_registry.h"
#include "engine/types/value_type.h"

namespace engine {

template <class T>
class TypeBuilder;

// The registry entry of a C++ class (created on first use).
template <class T>
TypeInfo& TypeOf() {
  static TypeInfo& info = TypeRegistry::Entry(typeid(T));
  return info;
}

// Specialise with `static const ValueType& Get();` to give a custom type its ValueType.
template <class T>
struct ValueTraits;

template <class T>
const ValueType& ValueTypeOf();

// Built-in scalar and vector types.
const ValueType& BoolValueType();
const ValueType& IntValueType();
const ValueType& FloatValueType();
const ValueType& StringValueType();
const ValueType& Vec2ValueType();
const ValueType& Vec3ValueType();
const ValueType& QuatValueType();
const ValueType& RgbaValueType();

// Reads every key of a JSON object except the `reserved` ones into the owner's registered
// fields; unknown keys are errors naming the nearest field. The owner is an Object* for
// object types and the record itself for records.
void LoadFields(const TypeInfo& type, const Json& json, void* owner, std::initializer_list<std::string_view> reserved,
                LoadContext& ctx);
// Reads and writes a record's registered fields as a JSON object.
void LoadRecordFields(const TypeInfo& type, const Json& json, void* owner, LoadContext& ctx);
void SaveRecordFields(const TypeInfo& type, const void* owner, Json& out, SaveContext& ctx);
bool RecordFieldsEqual(const TypeInfo& type, const void* a, const void* b);
void VisitRecordRefs(const TypeInfo& type, void* owner, const RefVisitor& visit);
bool TypeHasRefs(const TypeInfo& type);

// A value's JSON, for callers that have the JSON library at hand.
Json SaveValue(const ValueType& type, const void* value, SaveContext& ctx);

// A list's elements, `stride` bytes apart, as a JSON array.
void SaveList(const ValueType& element, const void* items, std::size_t count, std::size_t stride, Json& out,
              SaveContext& ctx);
// Reads a JSON array into a list: `resize` empties the list, gives it `count` elements and
// returns the first. A value that is no array is reported and leaves the list as it was.
void LoadList(const Json& json, const ValueType& element, void* list, void* (*resize)(void* list, std::size_t count),
              std::size_t stride, LoadContext& ctx);
// JSON null: the "not given" of optional values.
bool IsJsonNull(const Json& json);
void SetJsonNull(Json& out);

template <class T>
class ListValueType final : public TypedValueType<std::vector<T>> {
 public:
  ListValueType() : TypedValueType<std::vector<T>>("List", ValueKind::List) {}
  std::string Name() const override { return "List<" + ValueTypeOf<T>().Name() + ">"; }
  bool Equal(const void* a, const void* b) const override {
    const auto& va = this->As(a);
    const auto& vb = this->As(b);
    if (va.size() != vb.size()) return false;
    const ValueType& e = ValueTypeOf<T>();
    for (std::size_t i = 0; i < va.size(); ++i) {
      if (!e.Equal(&va[i], &vb[i])) return false;
    }
    return true;
  }
  void Save(const void* value, Json& out, SaveContext& ctx) const override {
    const auto& list = this->As(value);
    SaveList(ValueTypeOf<T>(), list.data(), list.size(), sizeof(T), out, ctx);
  }
  void Load(const Json& json, void* value, LoadContext& ctx) const override {
    LoadList(json, ValueTypeOf<T>(), value, &Resize, sizeof(T), ctx);
  }
  bool HasRefs() const override { return ValueTypeOf<T>().HasRefs(); }
  void VisitRefs(void* value, const RefVisitor& visit) const override {
    const ValueType& e = ValueTypeOf<T>();
    if (!e.HasRefs()) return;
    for (T& item : this->As(value)) e.VisitRefs(&item, visit);
  }

 private:
  static void* Resize(void* list, std::size_t count) {
    auto& items = *static_cast<std::vector<T>*>(list);
    items.clear();
    items.resize(count);
    return items.data();
  }
};

// A plain struct whose fields are registered through its static Reflect.
template <class T>
class RecordValueType final : public TypedValueType<T> {
 public:
  RecordValueType() : TypedValueType<T>("record", ValueKind::Record) {}
  std::string Name() const override { return TypeOf<T>().name; }
  bool Equal(const void* a, const void* b) const override { return RecordFieldsEqual(TypeOf<T>(), a, b); }
  void Save(const void* value, Json& out, SaveContext& ctx) const override {
    SaveRecordFields(TypeOf<T>(), value, out, ctx);
  }
  void Load(const Json& json, void* value, LoadContext& ctx) const override {
    LoadRecordFields(TypeOf<T>(), json, value, ctx);
  }
  bool HasRefs() const override { return TypeHasRefs(TypeOf<T>()); }
  void VisitRefs(void* value, const RefVisitor& visit) const override { VisitRecordRefs(TypeOf<T>(), value, visit); }
};

// Names of an enumeration's values, given once by RegisterEnum.
struct EnumTable {
  std::string name;
  std::vector<std::pair<std::string, int>> values;
};

const std::string* EnumName(const EnumTable& table, int value);
const int* EnumValue(const EnumTable& table, std::string_view name);
// An enumeration value as its name (as its number if it has none).
void SaveEnum(const EnumTable& table, int value, Json& out);
// The value a name in data stands for; a value that is no name of the table is reported.
std::optional<int> LoadEnum(const EnumTable& table, const Json& json, LoadContext& ctx);

template <class E>
class EnumValueType final : public TypedValueType<E> {
 public:
  EnumValueType() : TypedValueType<E>("enum", ValueKind::Enum) {}
  std::string Name() const override { return table_.name; }
  EnumTable& Table() const { return table_; }
  void Save(const void* value, Json& out, SaveContext&) const override {
    SaveEnum(table_, static_cast<int>(this->As(value)), out);
  }
  void Load(const Json& json, void* value, LoadContext& ctx) const override {
    if (std::optional<int> v = LoadEnum(table_, json, ctx)) this->As(value) = static_cast<E>(*v);
  }

 private:
  mutable EnumTable table_;
};

template <class E>
const EnumValueType<E>& EnumTypeOf() {
  static const EnumValueType<E> type;
  return type;
}

template <class E>
bool RegisterEnum(std::string name, std::vector<std::pair<std::string, E>> values) {
  EnumTable& table = EnumTypeOf<E>().Table();
  table.name = std::move(name);
  for (auto& [n, v] : values) table.values.emplace_back(std::move(n), static_cast<int>(v));
  return true;
}

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {
  using Element = T;
};

template <class T>
const ValueType& ValueTypeOf() {
  if constexpr (requires { ValueTraits<T>::Get(); }) {
    return ValueTraits<T>::Get();
  } else if constexpr (std::is_same_v<T, bool>) {
    return BoolValueType();
  } else if constexpr (std::is_same_v<T, int>) {
    return IntValueType();
  } else if constexpr (std::is_same_v<T, float>) {
    return FloatValueType();
  } else if constexpr (std::is_same_v<T, std::string>) {
    return StringValueType();
  } else if constexpr (std::is_same_v<T, Vec2>) {
    return Vec2ValueType();
  } else if constexpr (std::is_same_v<T, Vec3>) {
    return Vec3ValueType();
  } else if constexpr (std::is_same_v<T, Quat>) {
    return QuatValueType();
  } else if constexpr (std::is_same_v<T, Rgba>) {
    return RgbaValueType();
  } else if constexpr (std::is_enum_v<T>) {
    return EnumTypeOf<T>();
  } else if constexpr (IsVector<T>::value) {
    static_assert(!std::is_same_v<T, std::vector<bool>>, "std::vector<bool> has no addressable elements");
    static const ListValueType<typename IsVector<T>::Element> type;
    return type;
  } else {
    static_assert(requires(TypeBuilder<T>& b) { T::Reflect(b); },
                  "no ValueType for this field type: register it as a record (static Reflect) or "
                  "specialise ValueTraits; for a Ref<T>, include engine/scene/ref_value_type.h");
    static const RecordValueType<T> type;
    return type;
  }
}

}  // namespace engine
