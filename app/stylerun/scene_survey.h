// What the bot and its mini-game hand keep of a scene between surveys: references to every
// object of a kind, inactive ones too, in the scene's order.
#pragma once

#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene.h"

namespace app {

template <class T>
std::vector<engine::Ref<T>> Everything(const engine::Scene& scene) {
  std::vector<T*> found = scene.FindObjectsOfType<T>(true);
  return {found.begin(), found.end()};
}

// The first of `found` that a scene query for active objects would find now: the survey
// lists inactive ones too, so one that wakes up later is not missed.
template <class T>
T* FirstActive(const std::vector<engine::Ref<T>>& found) {
  for (const engine::Ref<T>& ref : found) {
    T* t = ref.Get();
    if (t && t->GetGameObject().ActiveInHierarchy()) return t;
  }
  return nullptr;
}

}  // namespace app
