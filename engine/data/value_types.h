// ValueTypeOf<T>(): the ValueType of a C++ field type. Built in: bool, int, float,
// std::string, Vec2, Vec3, Quat, Rgba, registered enums, Ref<T>, std::vector<T> and
// registered records. Other types plug in by specialising ValueTraits<T>.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/quat.h"
#include "engine/core/rgba.h"
#include "engine/core/vec2.h"
#include "engine/core/vec3.h"
#include "engine/data/type_info.h"
#include "engine/data/type_registry.h"
#include "engine/data/value_type.h"
#include "engine/scene/ref.h"

namespace engine {

// A declaration is enough, since this header names the builder only by reference, in the test for
// Reflect at the end of ValueTypeOf.
template <class T>
class TypeBuilder;

// The registry entry of a C++ class (created on first use).
template <class T>
TypeInfo& TypeOf() {
  // The lookup by typeid happens once for each T and the reference is kept from then on, so the
  // registry's entries must stay at the same address.
  static TypeInfo& info = TypeRegistry::Entry(typeid(T));
  return info;
}

// Specialise with `static const ValueType& Get();` to give a custom type its ValueType.
template <class T>
struct ValueTraits;

// Declared ahead of its definition because ListValueType uses it for its elements, which may be
// lists themselves.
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
Json SaveRecordFields(const TypeInfo& type, const void* owner, SaveContext& ctx);
bool RecordFieldsEqual(const TypeInfo& type, const void* a, const void* b);
void VisitRecordRefs(const TypeInfo& type, void* owner, const RefVisitor& visit);
bool TypeHasRefs(const TypeInfo& type);

// Reference loading and saving, shared by every Ref<T>.
ObjectHandle LoadRef(const Json& json, const TypeInfo& target, LoadContext& ctx);
Json SaveRef(ObjectHandle handle, const TypeInfo& target, SaveContext& ctx);

// Converts between Ref<T> and the untyped ObjectHandle, so the loading and saving code can be
// shared by all targets, with TypeOf<T>() telling it which class is expected.
template <class T>
class RefValueType final : public TypedValueType<Ref<T>> {
 public:
  RefValueType() : TypedValueType<Ref<T>>("Ref", ValueKind::Ref) {}
  // Read from the registry on each call, so a name filled in after this object was built still
  // shows.
  std::string Name() const override { return "Ref<" + TypeOf<T>().name + ">"; }
  Json Save(const void* value, SaveContext& ctx) const override {
    return SaveRef(this->As(value).Handle(), TypeOf<T>(), ctx);
  }
  void Load(const Json& json, void* value, LoadContext& ctx) const override {
    // The result is stored whatever LoadRef returns, so the earlier reference does not survive a
    // load, unlike a list or enum whose JSON has the wrong type.
    this->As(value) = Ref<T>::FromHandle(LoadRef(json, TypeOf<T>(), ctx));
  }
  bool Equal(const void* a, const void* b) const override {
    return this->As(a).Handle() == this->As(b).Handle();
  }
  bool HasRefs() const override { return true; }
  // The visitor gets a copy of the handle, which is written back afterwards, so a visitor that
  // takes it by reference can redirect the reference.
  void VisitRefs(void* value, const RefVisitor& visit) const override {
    ObjectHandle h = this->As(value).Handle();
    visit(h);
    this->As(value) = Ref<T>::FromHandle(h);
  }
  const TypeInfo* RefTarget() const override { return &TypeOf<T>(); }
  // A reference to a derived class can be passed where a base is expected.
  bool Accepts(const ValueType& from) const override {
    // If Door derives from Component, a Ref<Component> accepts a Ref<Door> but not the other way
    // round. The null check turns away types that have no reference target.
    return &from == this || (from.RefTarget() && from.RefTarget()->IsA(TypeOf<T>()));
  }
};

// Handles the elements through the ValueType of T, passing their addresses, so lists of records,
// references or other lists need no code of their own.
template <class T>
class ListValueType final : public TypedValueType<std::vector<T>> {
 public:
  ListValueType() : TypedValueType<std::vector<T>>("List", ValueKind::List) {}
  std::string Name() const override { return "List<" + ValueTypeOf<T>().Name() + ">"; }
  bool Equal(const void* a, const void* b) const override {
    const auto& va = this->As(a);
    const auto& vb = this->As(b);
    // Order counts: two lists with the same elements in a different order are not equal.
    if (va.size() != vb.size()) return false;
    const ValueType& e = ValueTypeOf<T>();
    for (std::size_t i = 0; i < va.size(); ++i) {
      if (!e.Equal(&va[i], &vb[i])) return false;
    }
    return true;
  }
  Json Save(const void* value, SaveContext& ctx) const override {
    Json out = Json::array();
    const ValueType& e = ValueTypeOf<T>();
    for (const T& item : this->As(value)) out.push_back(e.Save(&item, ctx));
    return out;
  }
  void Load(const Json& json, void* value, LoadContext& ctx) const override {
    // JSON that is not an array reports an error and leaves the list as it was.
    if (!json.is_array()) {
      ctx.Error("expected an array of " + ValueTypeOf<T>().Name() + ", found " + std::string(json.type_name()));
      return;
    }
    auto& list = this->As(value);
    // Clearing before resizing makes every element start out new. Without it, a record that gives
    // only some of its keys would keep the old values of the others.
    list.clear();
    list.resize(json.size());
    const ValueType& e = ValueTypeOf<T>();
    // An element that fails to load still keeps its place, so the list is as long as the array and
    // later indices do not move.
    for (std::size_t i = 0; i < json.size(); ++i) {
      PathScope scope(ctx, i);
      e.Load(json[i], &list[i], ctx);
    }
  }
  bool HasRefs() const override { return ValueTypeOf<T>().HasRefs(); }
  void VisitRefs(void* value, const RefVisitor& visit) const override {
    const ValueType& e = ValueTypeOf<T>();
    // Asking once about the element type saves walking a long list of plain numbers.
    if (!e.HasRefs()) return;
    for (T& item : this->As(value)) e.VisitRefs(&item, visit);
  }
};

// A plain struct whose fields are registered through its static Reflect.
template <class T>
class RecordValueType final : public TypedValueType<T> {
 public:
  RecordValueType() : TypedValueType<T>("record", ValueKind::Record) {}
  std::string Name() const override { return TypeOf<T>().name; }
  bool Equal(const void* a, const void* b) const override { return RecordFieldsEqual(TypeOf<T>(), a, b); }
  Json Save(const void* value, SaveContext& ctx) const override {
    return SaveRecordFields(TypeOf<T>(), value, ctx);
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

// Both lookups return a pointer so that null can mean "not found"; Save and Load in EnumValueType
// test for it.
const std::string* EnumName(const EnumTable& table, int value);
const int* EnumValue(const EnumTable& table, std::string_view name);

template <class E>
class EnumValueType final : public TypedValueType<E> {
 public:
  EnumValueType() : TypedValueType<E>("enum", ValueKind::Enum) {}
  std::string Name() const override { return table_.name; }
  // Lets RegisterEnum fill the table through the const object that EnumTypeOf returns, which is
  // why table_ is mutable. Names must be registered before values of the enum are loaded or saved.
  EnumTable& Table() const { return table_; }
  Json Save(const void* value, SaveContext&) const override {
    const std::string* n = EnumName(table_, static_cast<int>(this->As(value)));
    return n ? Json(*n) : Json(static_cast<int>(this->As(value)));
  }
  void Load(const Json& json, void* value, LoadContext& ctx) const override {
    // Only names are accepted. A number or an unknown name reports an error and leaves the value
    // unchanged.
    if (!json.is_string()) {
      ctx.Error("expected one of the names of " + table_.name + ", found " + std::string(json.type_name()));
      return;
    }
    const std::string& text = json.get_ref<const std::string&>();
    if (const int* v = EnumValue(table_, text)) {
      this->As(value) = static_cast<E>(*v);
      return;
    }
    std::vector<std::string> names;
    for (const auto& [n, v] : table_.values) names.push_back(n);
    std::string nearest = NearestOf(text, names);
    ctx.Error("unknown " + table_.name + " \"" + text + "\"" +
              DidYouMean(nearest));
  }

 private:
  mutable EnumTable table_;
};

template <class E>
const EnumValueType<E>& EnumTypeOf() {
  // One object for each enum, made on first use, so RegisterEnum and ValueTypeOf share the same
  // table whichever runs first.
  static const EnumValueType<E> type;
  return type;
}

// The result is always true, so the call can initialise a static variable. Values are appended to
// the table, so a second call for the same enum would list its names twice.
template <class E>
bool RegisterEnum(std::string name, std::vector<std::pair<std::string, E>> values) {
  EnumTable& table = EnumTypeOf<E>().Table();
  table.name = std::move(name);
  // The table holds int, so the enum's values have to fit in one.
  for (auto& [n, v] : values) table.values.emplace_back(std::move(n), static_cast<int>(v));
  return true;
}

template <class T>
struct IsVector : std::false_type {};
// Matches vectors with the standard allocator and gives the element type, which ValueTypeOf needs
// to name the ListValueType.
template <class T>
struct IsVector<std::vector<T>> : std::true_type {
  using Element = T;
};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};

template <class T>
const ValueType& ValueTypeOf() {
  // Tested first, so a specialisation wins even over the built-in types. Without one,
  // ValueTraits<T> is incomplete, the test is false and the next branches are tried.
  if constexpr (requires { ValueTraits<T>::Get(); }) {
    return ValueTraits<T>::Get();
  } else if constexpr (std::is_same_v<T, bool>) {
    // These tests want the exact type. A double or an unsigned int matches none of them and stops
    // at the static_assert below unless it has a ValueTraits.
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
  } else if constexpr (IsRef<T>::value) {
    // One static object for each target, so the address identifies the type; Accepts compares
    // addresses on that basis.
    static const RefValueType<typename IsRef<T>::Target> type;
    return type;
  } else if constexpr (IsVector<T>::value) {
    // Its operator[] returns a proxy and not a bool&, so the list code could not pass &list[i] to
    // the element's ValueType.
    static_assert(!std::is_same_v<T, std::vector<bool>>, "std::vector<bool> has no addressable elements");
    static const ListValueType<typename IsVector<T>::Element> type;
    return type;
  } else {
    // Checked here so that an unsupported field type gives this message at compile time and not an
    // error from deep inside the record code.
    static_assert(requires(TypeBuilder<T>& b) { T::Reflect(b); },
                  "no ValueType for this field type: register it as a record (static Reflect) or "
                  "specialise ValueTraits");
    static const RecordValueType<T> type;
    return type;
  }
}

}  // namespace engine
