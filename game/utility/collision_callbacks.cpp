#include "game/utility/collision_callbacks.h"

#include "engine/scene/type_builder.h"

namespace Verdane::Utility {

namespace {

// The callback runs from a copy: one that destroys this object at once would otherwise
// destroy the function it is running in.
void Call(const CollisionCallbacks::Callback& callback, const engine::Collision& collision) {
  if (!callback) return;
  CollisionCallbacks::Callback running = callback;
  running(collision);
}

}  // namespace

void CollisionCallbacks::OnCollisionEnter(const engine::Collision& collision) {
  Call(CollisionBeganCallback, collision);
}

void CollisionCallbacks::OnCollisionStay(const engine::Collision& collision) {
  Call(CollisionContinuedCallback, collision);
}

void CollisionCallbacks::OnCollisionExit(const engine::Collision& collision) { Call(CollisionEndedCallback, collision); }

// The callbacks are assigned by code, so there is nothing for data to set.
void CollisionCallbacks::Reflect(engine::TypeBuilder<CollisionCallbacks>&) {}

}  // namespace Verdane::Utility

ENGINE_REGISTER_AS(Verdane::Utility::CollisionCallbacks, engine::Component, "CollisionCallbacks")
