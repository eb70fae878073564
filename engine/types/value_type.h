// Describes one kind of field value (float, Vec3, Ref<Transform>, a list of templates, a
// record...) so that generic code can copy, compare, visit references in, load and save a
// value it only knows by address.
#pragma once

#include <concepts>
#include <functional>
#include <string>

#include "engine/types/json_fwd.h"
#include "engine/types/object_handle.h"

namespace engine {

class TypeInfo;
class LoadContext;
class SaveContext;

enum class ValueKind { Bool, Int, Float, String, Vec2, Vec3, Quat, Rgba, Enum, Ref, List, Record, Other };

// Called with every object reference inside a value; may rewrite it (instantiation remaps
// references that point into the template onto the new copies).
using RefVisitor = std::function<void(ObjectHandle&)>;

class ValueType {
 public:
  ValueType(std::string name, ValueKind kind) : name_(std::move(name)), kind_(kind) {}
  virtual ~ValueType() = default;
  ValueType(const ValueType&) = delete;
  ValueType& operator=(const ValueType&) = delete;

  // The type's name in messages ("float", "Ref<Transform>"); computed for composite types,
  // whose parts may register their names after this type was first used.
  virtual std::string Name() const { return name_; }
  ValueKind Kind() const { return kind_; }

  virtual void* New() const = 0;
  virtual void Delete(void* value) const = 0;
  virtual void Copy(const void* from, void* to) const = 0;
  virtual bool Equal(const void* a, const void* b) const = 0;
  // Writes the value into `out`, which callers pass in so that this header needs only the
  // JSON type's name.
  virtual void Save(const void* value, Json& out, SaveContext& ctx) const = 0;
  // Reads `json` into `value`, reporting problems through `ctx`; leaves the value as it
  // was where the JSON does not fit.
  virtual void Load(const Json& json, void* value, LoadContext& ctx) const = 0;

  // Whether values of this type can hold object references at all (lets copies skip visits).
  virtual bool HasRefs() const { return false; }
  virtual void VisitRefs(void* /*value*/, const RefVisitor& /*visit*/) const {}

  // For reference types, the type referred to.
  virtual const TypeInfo* RefTarget() const { return nullptr; }
  // Whether a value of type `from` can be passed where this type is expected.
  virtual bool Accepts(const ValueType& from) const { return &from == this; }

 private:
  std::string name_;
  ValueKind kind_;
};

// New, Delete, Copy and Equal for a C++ type with value semantics.
template <class T>
class TypedValueType : public ValueType {
 public:
  using ValueType::ValueType;
  void* New() const override { return new T(); }
  void Delete(void* value) const override { delete static_cast<T*>(value); }
  void Copy(const void* from, void* to) const override { *static_cast<T*>(to) = *static_cast<const T*>(from); }
  bool Equal(const void* a, const void* b) const override {
    if constexpr (std::equality_comparable<T>) {
      return *static_cast<const T*>(a) == *static_cast<const T*>(b);
    } else {
      return false;  // types without == override Equal
    }
  }

 protected:
  static const T& As(const void* v) { return *static_cast<const T*>(v); }
  static T& As(void* v) { return *static_cast<T*>(v); }
};

// A value owned together with its type: the fixed argument of a binding, a default.
class OwnedValue {
 public:
  OwnedValue() = default;
  explicit OwnedValue(const ValueType& type) : type_(&type), data_(type.New()) {}
  OwnedValue(const OwnedValue& other) : type_(other.type_), data_(other.type_ ? other.type_->New() : nullptr) {
    if (type_) type_->Copy(other.data_, data_);
  }
  OwnedValue& operator=(const OwnedValue& other) {
    if (this != &other) {
      OwnedValue copy(other);
      std::swap(type_, copy.type_);
      std::swap(data_, copy.data_);
    }
    return *this;
  }
  OwnedValue(OwnedValue&& other) noexcept : type_(other.type_), data_(other.data_) {
    other.type_ = nullptr;
    other.data_ = nullptr;
  }
  OwnedValue& operator=(OwnedValue&& other) noexcept {
    std::swap(type_, other.type_);
    std::swap(data_, other.data_);
    return *this;
  }
  ~OwnedValue() {
    if (type_) type_->Delete(data_);
  }

  bool HasValue() const { return type_ != nullptr; }
  const ValueType* Type() const { return type_; }
  void* Data() { return data_; }
  const void* Data() const { return data_; }
  bool operator==(const OwnedValue& other) const {
    if (type_ != other.type_) return false;
    return !type_ || type_->Equal(data_, other.data_);
  }

 private:
  const ValueType* type_ = nullptr;
  void* data_ = nullptr;
};

}  // namespace engine
