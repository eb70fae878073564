// How shared-state assets hold a value of type T: objects (styles, sound sets, scene
// objects) by Ref, everything else by value.
#pragma once

#include <type_traits>

#include "engine/scene/object.h"
#include "engine/scene/ref.h"

template <class T>
struct StoredValue {
  using Type = T;
};
template <class T>
  requires std::is_base_of_v<engine::Object, T>
struct StoredValue<T> {
  using Type = engine::Ref<T>;
};

template <class T>
using Stored = typename StoredValue<T>::Type;
