// DestroyHelper: destroys a target object, at once (at the end of the frame) or after a delay,
// for buttons and events to bind to. Without a target it destroys its own object.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

namespace Verdane::Utility {

class DestroyHelper : public engine::Component {
 public:
  engine::Ref<engine::GameObject> target;

  void Destroy();
  // After `delay` seconds of game time.
  void DestroyDelayed(float delay);

  static void Reflect(engine::TypeBuilder<DestroyHelper>& type);

 private:
  engine::GameObject& Target();
  engine::Routine DestroyAfter(engine::Ref<engine::GameObject> doomed, float delay);
};

}  // namespace Verdane::Utility
