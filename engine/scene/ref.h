// Ref<T>: a weak reference to an Object that reads as empty once the object is destroyed.
// Code keeps other objects through Refs, never through raw pointers that can dangle.
#pragma once

#include <cassert>
#include <cstddef>
#include <type_traits>

#include "engine/scene/object.h"

namespace engine {

// T may be incomplete where a Ref<T> field is declared; it must be complete where used.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: reads naturally as `field = nullptr`
  Ref(T* object) : handle_(object ? static_cast<const Object*>(object)->Handle() : ObjectHandle{}) {}  // NOLINT
  Ref(T& object) : handle_(static_cast<const Object&>(object).Handle()) {}  // NOLINT
  template <class U>
    requires(std::is_base_of_v<T, U> && !std::is_same_v<T, U>)
  Ref(const Ref<U>& other) : handle_(other.Handle()) {}  // NOLINT: upcast like a pointer

  // Builds a Ref from a handle known to name a T (or nothing).
  static Ref FromHandle(ObjectHandle handle) {
    Ref r;
    r.handle_ = handle;
    return r;
  }

  T* Get() const {
    static_assert(std::is_base_of_v<Object, T>, "Ref<T> needs an Object type");
    return static_cast<T*>(Object::Resolve(handle_));
  }
  T* operator->() const {
    T* p = Get();
    assert(p && "dereferencing an empty or destroyed Ref");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return Get() != nullptr; }

  ObjectHandle Handle() const { return handle_; }
  // True when the Ref was never set (as opposed to set to an object that is now gone).
  bool IsUnset() const { return handle_.IsNull(); }
  void Reset() { handle_ = {}; }

  // Two Refs are equal when they resolve to the same live object, or both to nothing.
  template <class U>
  bool operator==(const Ref<U>& other) const {
    return Object::Resolve(handle_) == Object::Resolve(other.Handle());
  }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  bool operator==(const T* p) const { return Get() == p; }

 private:
  ObjectHandle handle_;
};

// A checked downcast: empty when the object is not a T.
template <class T, class U>
Ref<T> RefCast(const Ref<U>& ref) {
  return Ref<T>(dynamic_cast<T*>(ref.Get()));
}

}  // namespace engine
