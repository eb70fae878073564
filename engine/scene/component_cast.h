// ComponentCast<T>: a component as a T, or nullptr, by the registry's type check (one
// comparison) when T and the component's class are registered, by dynamic_cast otherwise
// (interfaces outside the registry, classes that never registered). For checks made every
// frame, where a dynamic_cast walks the class hierarchy each time.
#pragma once

#include <type_traits>

#include "engine/scene/component.h"
#include "engine/types/value_types.h"

namespace engine {

// T's registry entry when checks may go by it, else nullptr.
template <class T>
const TypeInfo* RegisteredTypeOf() {
  if constexpr (std::is_base_of_v<Component, T>) {
    const TypeInfo& type = TypeOf<std::remove_cv_t<T>>();
    return type.registered ? &type : nullptr;
  } else {
    return nullptr;
  }
}

// The component as a T, or nullptr; `type` is RegisteredTypeOf<T>(), looked up once by a
// caller that checks many components.
template <class T>
T* ComponentAs(Component& c, const TypeInfo* type) {
  if constexpr (std::is_base_of_v<Component, T>) {
    if (type) {
      const TypeInfo& actual = c.Type();
      if (actual.registered) return actual.IsA(*type) ? static_cast<T*>(&c) : nullptr;
    }
  }
  return dynamic_cast<T*>(&c);
}

template <class T>
T* ComponentCast(Component& c) {
  return ComponentAs<T>(c, RegisteredTypeOf<T>());
}

template <class T>
const T* ComponentCast(const Component& c) {
  return ComponentCast<T>(const_cast<Component&>(c));
}

}  // namespace engine
