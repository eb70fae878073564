/*
 * Both lookups resolve the collider reference anew on each call, so a result should not be kept
 * across frames.
 */
#include "engine/physics/collision.h"

#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"

namespace engine {

GameObject* Collision::GetGameObject() const {
  Collider* c = collider.Get();
  return c ? &c->GetGameObject() : nullptr;
}

Transform* Collision::GetTransform() const {
  Collider* c = collider.Get();
  return c ? &c->GetTransform() : nullptr;
}

}  // namespace engine
