// How a component joins the module that serves it (cameras, renderers, graphics, sources,
// animators, colliders and bodies): from OnEnable to OnDisable, and only when the scene's
// driver has that module.
#pragma once

#include "engine/scene/scene.h"
#include "engine/scene/services.h"

namespace engine {

template <class Module, class C>
void JoinModule(C& component) {
  if (Module* module = component.GetServices().template Find<Module>()) module->Add(component);
}

template <class Module, class C>
void LeaveModule(C& component) {
  if (Module* module = component.GetServices().template Find<Module>()) module->Remove(component);
}

// Components of type T that went live before the module joined the driver.
template <class T, class Module>
void AddLiveComponents(Scene& scene, Module& module) {
  for (T* item : scene.FindObjectsOfType<T>()) {
    if (item->IsActiveAndEnabled()) module.Add(*item);
  }
}

}  // namespace engine
