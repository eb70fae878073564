// The registry's value type of Ref<T> fields: saved as the path of the object referred to
// (an asset's path or a path inside the template), loaded back through the load context.
// The registry sits below the scene, so Ref<T> plugs its type in through ValueTraits.
#pragma once

#include <string>
#include <type_traits>

#include "engine/scene/ref.h"
#include "engine/types/value_types.h"

namespace engine {

// Reference loading and saving, shared by every Ref<T>.
ObjectHandle LoadRef(const Json& json, const TypeInfo& target, LoadContext& ctx);
void SaveRef(ObjectHandle handle, Json& out, SaveContext& ctx);

template <class T>
class RefValueType final : public TypedValueType<Ref<T>> {
 public:
  RefValueType() : TypedValueType<Ref<T>>("Ref", ValueKind::Ref) {}
  std::string Name() const override { return "Ref<" + TypeOf<T>().name + ">"; }
  void Save(const void* value, Json& out, SaveContext& ctx) const override {
    SaveRef(this->As(value).Handle(), out, ctx);
  }
  void Load(const Json& json, void* value, LoadContext& ctx) const override {
    this->As(value) = Ref<T>::FromHandle(LoadRef(json, TypeOf<T>(), ctx));
  }
  bool Equal(const void* a, const void* b) const override {
    return this->As(a).Handle() == this->As(b).Handle();
  }
  bool HasRefs() const override { return true; }
  void VisitRefs(void* value, const RefVisitor& visit) const override {
    ObjectHandle h = this->As(value).Handle();
    visit(h);
    this->As(value) = Ref<T>::FromHandle(h);
  }
  const TypeInfo* RefTarget() const override { return &TypeOf<T>(); }
  // A reference to a derived class can be passed where a base is expected.
  bool Accepts(const ValueType& from) const override {
    return &from == this || (from.RefTarget() && from.RefTarget()->IsA(TypeOf<T>()));
  }
};

template <class T>
struct ValueTraits<Ref<T>> {
  static const ValueType& Get() {
    static const RefValueType<T> type;
    return type;
  }
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

}  // namespace engine
