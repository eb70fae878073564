// Registration of a class's fields and operations. A class declares
//
//   static void Reflect(engine::TypeBuilder<RunnerController>& type);
//
// and its .cpp file defines it and registers the class once:
//
//   void RunnerController::Reflect(engine::TypeBuilder<RunnerController>& type) {
//     type.Field("forwardSpeed", &RunnerController::forwardSpeed)
//         .Operation("Move", &RunnerController::Move);
//   }
//   ENGINE_REGISTER(RunnerController, engine::Component);
#pragma once

#include <string>
#include <type_traits>
#include <utility>

#include "engine/scene/asset.h"
#include "engine/scene/component_entry.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref_value_type.h"
#include "engine/types/type_info.h"
#include "engine/types/type_registry.h"
#include "engine/types/value_types.h"

namespace engine {

// Turns a class's members into type-erased entries of its TypeInfo, so that code which does not
// know the class can reach a field by address or invoke an operation. RegisterType sets the base
// and, where they apply, the kind and the factory, hands a builder to T::Reflect if there is one,
// and publishes the result last. Builder calls append to that one TypeInfo, so entries keep the
// order in which Reflect lists them. ENGINE_REGISTER runs all this while the .cpp file's
// namespace-scope constants are initialized.
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class M>
  TypeBuilder& Field(std::string name, M T::*member, uint32_t flags = FIELD_NONE) {
    FieldInfo field;
    field.name = std::move(name);
    field.type = &ValueTypeOf<M>();
    field.flags = flags;
    field.address = [member](void* owner) -> void* { return &(Self(owner)->*member); };
    // A float field gets 4 here; a std::string keeps FieldInfo's default size, and so does a Ref,
    // even where its bytes could be copied.
    if constexpr (std::is_trivially_copyable_v<M> && !IsRef<M>::value) field.trivialSize = sizeof(M);
    info_.fields.push_back(std::move(field));
    return *this;
  }

  template <class R>
  TypeBuilder& Operation(std::string name, R (T::*fn)()) {
    return AddOperation(std::move(name), nullptr, [fn](Object& self, const void*) { (static_cast<T&>(self).*fn)(); });
  }
  template <class R>
  TypeBuilder& Operation(std::string name, R (T::*fn)() const) {
    return AddOperation(std::move(name), nullptr, [fn](Object& self, const void*) { (static_cast<T&>(self).*fn)(); });
  }
  template <class R, class A>
  TypeBuilder& Operation(std::string name, R (T::*fn)(A)) {
    using Arg = std::remove_cvref_t<A>;
    // A method taking const std::string& is described by the ValueType of std::string, and `arg`
    // must point to one. The method's result is dropped.
    return AddOperation(std::move(name), &ValueTypeOf<Arg>(), [fn](Object& self, const void* arg) {
      (static_cast<T&>(self).*fn)(*static_cast<const Arg*>(arg));
    });
  }
  template <class R, class A>
  TypeBuilder& Operation(std::string name, R (T::*fn)(A) const) {
    using Arg = std::remove_cvref_t<A>;
    return AddOperation(std::move(name), &ValueTypeOf<Arg>(), [fn](Object& self, const void* arg) {
      (static_cast<T&>(self).*fn)(*static_cast<const Arg*>(arg));
    });
  }
  // Reachable by name (delayed calls) but not offered to designers for binding.
  template <class F>
  TypeBuilder& PrivateOperation(std::string name, F fn) {
    // Operation appends its entry, so back() is the one just made.
    Operation(std::move(name), fn);
    info_.operations.back().bindable = false;
    return *this;
  }

 private:
  static auto* Self(void* owner) {
    // For object types the void* must have been made from an Object*, not a T*: the two addresses
    // can differ when T has several bases, and the cast through Object adjusts for that.
    if constexpr (std::is_base_of_v<Object, T>) {
      return static_cast<T*>(static_cast<Object*>(owner));
    } else {
      return static_cast<T*>(owner);
    }
  }
  template <class F>
  TypeBuilder& AddOperation(std::string name, const ValueType* argument, F invoke) {
    static_assert(std::is_base_of_v<Object, T>, "only object types have operations");
    OperationInfo op;
    op.name = std::move(name);
    op.argument = argument;
    op.invoke = std::move(invoke);
    info_.operations.push_back(std::move(op));
    return *this;
  }

  TypeInfo& info_;
};

// Picks one overload of a member function by its argument types:
//   type.Operation("FadeOut", Overload<float>(&FadeManager::FadeOut));
//   type.PrivateOperation("Defeat", Overload<>(&EnemyWave::Defeat));
template <class... A>
struct OverloadOf {
  // The caller fixes A, so just the overload with exactly these parameters matches, while C and R
  // are deduced. Const methods have another pointer type and do not match.
  template <class C, class R>
  constexpr auto operator()(R (C::*fn)(A...)) const {
    return fn;
  }
};
template <class... A>
inline constexpr OverloadOf<A...> Overload{};

template <class T, class Base>
bool RegisterType(std::string name) {
  static_assert(std::is_void_v<Base> || std::is_base_of_v<Base, T>, "Base must be a base class of T");
  TypeInfo& info = TypeOf<T>();
  if constexpr (std::is_base_of_v<Component, T>) {
    EnsureComponentEntry<T>();
  } else {
    if constexpr (std::is_base_of_v<Asset, T>) {
      info.kind = TypeKind::Asset;
    } else if constexpr (std::is_same_v<GameObject, T>) {
      info.kind = TypeKind::GameObject;
    } else if constexpr (std::is_base_of_v<Object, T>) {
      info.kind = TypeKind::Object;
    } else {
      info.kind = TypeKind::Record;
    }
    // Abstract types and those without a default constructor still register, but get no factory
    // from here.
    if constexpr (std::is_base_of_v<Object, T> && !std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
      info.create = &CreateObjectOf<T>;
    }
  }
  if constexpr (!std::is_void_v<Base>) info.base = &TypeOf<Base>();
  TypeBuilder<T> builder(info);
  // A Reflect inherited from Base takes a TypeBuilder<Base>&, so it fails this test and Base's
  // fields are not added twice. T's own Reflect must be accessible here, or the test is false and
  // its fields are skipped silently.
  if constexpr (requires { T::Reflect(builder); }) T::Reflect(builder);
  TypeRegistry::Publish(info, std::move(name));
  return true;
}

}  // namespace engine

// The second macro lets __COUNTER__ expand before ## pastes it, giving registered_0, registered_1
// and so on.
#define ENGINE_CONCAT_INNER(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)

// Registers a class under its own name; base is its reflected base class (or void).
#define ENGINE_REGISTER(Type, Base) ENGINE_REGISTER_AS(Type, Base, #Type)
// Registers a class under a given data name (for templates: "SharedVariable<float>").
#define ENGINE_REGISTER_AS(Type, Base, Name)                                              \
  namespace {                                                                            \
  [[maybe_unused]] const bool ENGINE_CONCAT(registered_, __COUNTER__) =                 \
      ::engine::RegisterType<Type, Base>(Name);                                          \
  }
