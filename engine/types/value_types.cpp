/*
 * Turns values into JSON and back through one shared ValueType object per built-in C++ type, and
 * does the out-of-line work for records, lists and enums, whose templates in the header call these
 * functions. Records and lists recurse: LoadFields and LoadList pass the address of each field or
 * element to that type's own Load. Mistakes in the data are reported to the LoadContext, and
 * reading goes on with the next key or element. A built-in value that fails to load stays as it
 * was.
 */
#include "engine/types/value_types.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/types/json.h"
#include "engine/types/type_info.h"

namespace engine {

namespace {

// A number that a float holds: not beyond its range, and not so small that it reads as 0
// (saving would then write another value than the file has).
bool ReadFloat(const Json& json, float& out, LoadContext& ctx) {
  double d = json.get<double>();
  // Converting a double beyond a float's range is undefined, so the trial conversion uses a
  // clamped copy. It serves only the zero test: 1e-50 gives 0 and is refused, while 3.2e38 passes
  // and is then stored unclamped.
  float f = static_cast<float>(std::clamp(d, -3.0e38, 3.0e38));
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max() || (d != 0.0 && f == 0.0f)) {
    ctx.Error("number out of a float's range: " + json.dump());
    return false;
  }
  out = static_cast<float>(d);
  return true;
}

// On failure the elements before the bad one are already in out, so callers read into a local
// array and assign it only on true. A Vec3 given as [1, "a", 3] thus keeps its old value.
bool ReadFloats(const Json& json, float* out, std::size_t count, const char* what, LoadContext& ctx) {
  if (!json.is_array() || json.size() != count) {
    ctx.Error(std::string("expected ") + what + " as an array of " + std::to_string(count) + " numbers" +
              (json.is_array() ? " (found " + std::to_string(json.size()) + ")" : FoundKind(json)));
    return false;
  }
  for (std::size_t i = 0; i < count; ++i) {
    PathScope scope(ctx, i);
    if (!json[i].is_number()) {
      ctx.Error("expected a number" + FoundKind(json[i]));
      return false;
    }
    if (!ReadFloat(json[i], out[i], ctx)) return false;
  }
  return true;
}

// Reads count floats in a row starting at the first component, so a type passed here needs its
// components adjacent and in file order.
void SaveFloats(const float* values, std::size_t count, Json& out) {
  out = Json::array();
  for (std::size_t i = 0; i < count; ++i) out.push_back(FloatToJson(values[i]));
}

class BoolType final : public TypedValueType<bool> {
 public:
  BoolType() : TypedValueType("bool", ValueKind::Bool) {}
  void Save(const void* v, Json& out, SaveContext&) const override { out = As(v); }
  void Load(const Json& json, void* v, LoadContext& ctx) const override {
    if (!json.is_boolean()) return ctx.Error("expected true or false" + FoundKind(json));
    As(v) = json.get<bool>();
  }
};

class IntType final : public TypedValueType<int> {
 public:
  IntType() : TypedValueType("int", ValueKind::Int) {}
  void Save(const void* v, Json& out, SaveContext&) const override { out = As(v); }
  void Load(const Json& json, void* v, LoadContext& ctx) const override {
    if (json.is_number_integer() || json.is_number_unsigned()) {
      // Read as 64 bits so that a value such as 3000000000 can be compared with the int limits
      // before it is narrowed.
      auto n = json.get<int64_t>();
      if (n < INT32_MIN || n > INT32_MAX) return ctx.Error("integer out of range: " + json.dump());
      As(v) = static_cast<int>(n);
      return;
    }
    if (json.is_number_float()) {
      double d = json.get<double>();
      // A whole number written as a float is accepted: 3.0 loads as 3, while 3.5 is reported. The
      // 2e9 bound lies inside the range of int, so the cast is defined.
      if (std::trunc(d) == d && std::fabs(d) < 2e9) {
        As(v) = static_cast<int>(d);
        return;
      }
      return ctx.Error("expected an integer, found " + json.dump());
    }
    ctx.Error("expected an integer" + FoundKind(json));
  }
};

class FloatType final : public TypedValueType<float> {
 public:
  FloatType() : TypedValueType("float", ValueKind::Float) {}
  void Save(const void* v, Json& out, SaveContext&) const override { out = FloatToJson(As(v)); }
  void Load(const Json& json, void* v, LoadContext& ctx) const override {
    if (!json.is_number()) return ctx.Error("expected a number" + FoundKind(json));
    float f = 0.0f;
    if (ReadFloat(json, f, ctx)) As(v) = f;
  }
};

class StringType final : public TypedValueType<std::string> {
 public:
  StringType() : TypedValueType("string", ValueKind::String) {}
  void Save(const void* v, Json& out, SaveContext&) const override { out = As(v); }
  void Load(const Json& json, void* v, LoadContext& ctx) const override {
    if (!json.is_string()) return ctx.Error("expected a string" + FoundKind(json));
    As(v) = json.get<std::string>();
  }
};

class Vec2Type final : public TypedValueType<Vec2> {
 public:
  Vec2Type() : TypedValueType("Vec2", ValueKind::Vec2) {}
  void Save(const void* v, Json& out, SaveContext&) const override { SaveFloats(&As(v).x, 2, out); }
  void Load(const Json& json, void* v, LoadContext& ctx) const override {
    float f[2];
    if (ReadFloats(json, f, 2, "a Vec2 [x, y]", ctx)) As(v) = {f[0], f[1]};
  }
};

class Vec3Type final : public TypedValueType<Vec3> {
 public:
  Vec3Type() : TypedValueType("Vec3", ValueKind::Vec3) {}
  void Save(const void* v, Json& out, SaveContext&) const override { SaveFloats(&As(v).x, 3, out); }
  void Load(const Json& json, void* v, LoadContext& ctx) const override {
    float f[3];
    if (ReadFloats(json, f, 3, "a Vec3 [x, y, z]", ctx)) As(v) = {f[0], f[1], f[2]};
  }
};

class QuatType final : public TypedValueType<Quat> {
 public:
  QuatType() : TypedValueType("Quat", ValueKind::Quat) {}
  void Save(const void* v, Json& out, SaveContext&) const override { SaveFloats(&As(v).x, 4, out); }
  void Load(const Json& json, void* v, LoadContext& ctx) const override {
    float f[4];
    // The numbers pass through Normalized(), so a later save may write others than the file had.
    if (ReadFloats(json, f, 4, "a Quat [x, y, z, w]", ctx)) As(v) = Quat{f[0], f[1], f[2], f[3]}.Normalized();
  }
};

class RgbaType final : public TypedValueType<Rgba> {
 public:
  RgbaType() : TypedValueType("Rgba", ValueKind::Rgba) {}
  void Save(const void* v, Json& out, SaveContext&) const override { SaveFloats(&As(v).r, 4, out); }
  void Load(const Json& json, void* v, LoadContext& ctx) const override {
    float f[4];
    if (ReadFloats(json, f, 4, "a colour [r, g, b, a]", ctx)) As(v) = {f[0], f[1], f[2], f[3]};
  }
};

}  // namespace

// Each of these objects is built on the first call, so static initialisers in other files can use
// them whatever order they run in.
const ValueType& BoolValueType() { static const BoolType t; return t; }
const ValueType& IntValueType() { static const IntType t; return t; }
const ValueType& FloatValueType() { static const FloatType t; return t; }
const ValueType& StringValueType() { static const StringType t; return t; }
const ValueType& Vec2ValueType() { static const Vec2Type t; return t; }
const ValueType& Vec3ValueType() { static const Vec3Type t; return t; }
const ValueType& QuatValueType() { static const QuatType t; return t; }
const ValueType& RgbaValueType() { static const RgbaType t; return t; }

// The result points into the table and holds until values are added, since the vector may then
// move its entries. If two names share a value, the first listed is found.
const std::string* EnumName(const EnumTable& table, int value) {
  for (const auto& [n, v] : table.values) {
    if (v == value) return &n;
  }
  return nullptr;
}

// Names must match exactly, case included. A pointer is returned so that a stored 0 differs from a
// miss.
const int* EnumValue(const EnumTable& table, std::string_view name) {
  for (const auto& [n, v] : table.values) {
    if (n == name) return &v;
  }
  return nullptr;
}

// Walks the keys of the JSON, not the fields of the type, so a field whose key is absent keeps its
// present value. The caller must make sure that json is an object, as LoadRecordFields does.
void LoadFields(const TypeInfo& type, const Json& json, void* owner, std::initializer_list<std::string_view> reserved,
                LoadContext& ctx) {
  for (const auto& [key, value] : json.items()) {
    bool skip = false;
    for (std::string_view r : reserved) skip = skip || key == r;
    if (skip) continue;
    PathScope scope(ctx, key);
    const FieldInfo* field = type.FindField(key);
    if (!field) {
      // The names are gathered only for the error message. The unknown key is then passed over, so
      // one load can report several mistakes.
      std::vector<std::string> names;
      for (const FieldInfo* f : type.AllFields()) names.push_back(f->name);
      std::string nearest = NearestOf(key, names);
      ctx.Error("unknown field \"" + key + "\" of " + type.name +
                DidYouMean(nearest));
      continue;
    }
    field->type->Load(value, field->Address(owner), ctx);
  }
}

void LoadRecordFields(const TypeInfo& type, const Json& json, void* owner, LoadContext& ctx) {
  if (!json.is_object()) return ctx.Error("expected an object with the fields of " + type.name + FoundKind(json));
  LoadFields(type, json, owner, {}, ctx);
}

void SaveRecordFields(const TypeInfo& type, const void* owner, Json& out, SaveContext& ctx) {
  out = Json::object();
  void* mutableOwner = const_cast<void*>(owner);  // address() only computes an address
  for (const FieldInfo* field : type.AllFields()) {
    // Indexing by name adds a null entry, which the field's Save fills in place. Fields are
    // written even when they hold their defaults.
    field->type->Save(field->Address(mutableOwner), out[field->name], ctx);
  }
}

// Compares registered fields only, stopping at the first difference: a member left out of Reflect
// has no effect on the result.
bool RecordFieldsEqual(const TypeInfo& type, const void* a, const void* b) {
  for (const FieldInfo* field : type.AllFields()) {
    if (!field->type->Equal(field->Address(const_cast<void*>(a)), field->Address(const_cast<void*>(b)))) {
      return false;
    }
  }
  return true;
}

void VisitRecordRefs(const TypeInfo& type, void* owner, const RefVisitor& visit) {
  for (const FieldInfo* field : type.AllFields()) {
    if (field->type->HasRefs()) field->type->VisitRefs(field->Address(owner), visit);
  }
}

// Lists and records answer HasRefs by asking their own element or field types, so a reference
// nested deeper is found too.
bool TypeHasRefs(const TypeInfo& type) {
  for (const FieldInfo* field : type.AllFields()) {
    if (field->type->HasRefs()) return true;
  }
  return false;
}

Json SaveValue(const ValueType& type, const void* value, SaveContext& ctx) {
  Json out;
  type.Save(value, out, ctx);
  return out;
}

void SaveList(const ValueType& element, const void* items, std::size_t count, std::size_t stride, Json& out,
              SaveContext& ctx) {
  out = Json::array();
  // The element type is unknown here, so the pointer moves in bytes: with a stride of 4, element 2
  // is read at byte 8. An empty list gives [] and its pointer, which may be null, is not read.
  const char* item = static_cast<const char*>(items);
  for (std::size_t i = 0; i < count; ++i, item += stride) {
    out.emplace_back();
    element.Save(item, out.back(), ctx);
  }
}

void LoadList(const Json& json, const ValueType& element, void* list, void* (*resize)(void* list, std::size_t count),
              std::size_t stride, LoadContext& ctx) {
  if (!json.is_array()) return ctx.Error("expected an array of " + element.Name() + FoundKind(json));
  // The old contents are gone from here on, even if elements then fail. The pointer is good only
  // while the list keeps its size, so an element's Load must not resize it. For a vector of int,
  // [1, "x", 3] reports one error and leaves 1, 0, 3.
  char* item = static_cast<char*>(resize(list, json.size()));
  for (std::size_t i = 0; i < json.size(); ++i, item += stride) {
    PathScope scope(ctx, i);
    element.Load(json[i], item, ctx);
  }
}

bool IsJsonNull(const Json& json) { return json.is_null(); }

void SetJsonNull(Json& out) { out = nullptr; }

// When two names share a value, data loaded by the second name is saved under the first.
void SaveEnum(const EnumTable& table, int value, Json& out) {
  const std::string* name = EnumName(table, value);
  out = name ? Json(*name) : Json(value);
}

// An empty result means the error is already reported, and EnumValueType::Load then leaves its
// value alone.
std::optional<int> LoadEnum(const EnumTable& table, const Json& json, LoadContext& ctx) {
  if (!json.is_string()) {
    ctx.Error("expected one of the names of " + table.name + FoundKind(json));
    return std::nullopt;
  }
  // Borrows the string inside json without a copy; get_ref needs a string there, which the check
  // above ensures.
  const std::string& text = json.get_ref<const std::string&>();
  if (const int* v = EnumValue(table, text)) return *v;
  std::vector<std::string> names;
  for (const auto& [n, v] : table.values) names.push_back(n);
  ctx.Error("unknown " + table.name + " \"" + text + "\"" + DidYouMean(NearestOf(text, names)));
  return std::nullopt;
}

}  // namespace engine
