// CollisionCallbacks: hands this object's collision begin, continue and end to callbacks that
// code assigns, for objects that have no component of their own to react with.
#pragma once

#include <functional>

#include "engine/physics/collision.h"
#include "engine/scene/component.h"

namespace Verdane::Utility {

class CollisionCallbacks : public engine::Component {
 public:
  using Callback = std::function<void(const engine::Collision&)>;

  Callback CollisionBeganCallback;
  Callback CollisionContinuedCallback;
  Callback CollisionEndedCallback;

  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnCollisionStay(const engine::Collision& collision) override;
  void OnCollisionExit(const engine::Collision& collision) override;

  static void Reflect(engine::TypeBuilder<CollisionCallbacks>& type);
};

}  // namespace Verdane::Utility
