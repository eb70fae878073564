// Fills in what the engine must know about a component class before its first instance
// exists: its kind, which per-frame hooks it overrides, and how to make one.
#pragma once

#include <type_traits>

#include "engine/scene/component.h"
#include "engine/types/value_types.h"

namespace engine {

// A hook counts as implemented when the class (or a base below Component) declares it:
// then &T::Update names that class rather than Component.
template <class T>
constexpr uint32_t ComponentHooks() {
  uint32_t hooks = 0;
  if constexpr (!std::is_same_v<decltype(&T::Update), decltype(&Component::Update)>) hooks |= HOOK_UPDATE;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), decltype(&Component::LateUpdate)>) {
    hooks |= HOOK_LATE_UPDATE;
  }
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), decltype(&Component::FixedUpdate)>) {
    hooks |= HOOK_FIXED_UPDATE;
  }
  if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), decltype(&Component::OnTriggerEnter)>) {
    hooks |= HOOK_TRIGGER_ENTER;
  }
  if constexpr (!std::is_same_v<decltype(&T::OnCollisionEnter), decltype(&Component::OnCollisionEnter)> ||
                !std::is_same_v<decltype(&T::OnCollisionStay), decltype(&Component::OnCollisionStay)> ||
                !std::is_same_v<decltype(&T::OnCollisionExit), decltype(&Component::OnCollisionExit)>) {
    hooks |= HOOK_COLLISION;
  }
  if constexpr (!std::is_same_v<decltype(&T::OnBecameVisible), decltype(&Component::OnBecameVisible)> ||
                !std::is_same_v<decltype(&T::OnBecameInvisible), decltype(&Component::OnBecameInvisible)>) {
    hooks |= HOOK_VISIBILITY;
  }
  return hooks;
}

template <class T>
Object* CreateObjectOf() {
  return new T();
}

template <class T>
void EnsureComponentEntry() {
  TypeInfo& info = TypeOf<T>();
  if (info.kind == TypeKind::Component) return;
  info.kind = TypeKind::Component;
  info.hooks = ComponentHooks<T>();
  if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) info.create = &CreateObjectOf<T>;
}

}  // namespace engine
