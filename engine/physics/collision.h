// What a component learns about a solid contact in OnCollisionEnter, Stay and Exit: the
// other collider and body, and where the two touch. Seen from the receiving side.
#pragma once

#include "engine/core/vec3.h"
#include "engine/scene/ref.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
  Vec3 point;
  // Points from the other collider towards the receiving one.
  Vec3 normal;
  // Negative while the two overlap.
  float separation = 0.0f;
};

struct Collision {
  static constexpr int MAX_CONTACTS = 4;

  Ref<Collider> collider;      // the other collider
  Ref<Rigidbody> rigidbody;    // the body attached to the other collider, if any
  Ref<Collider> thisCollider;  // the receiving side's own collider
  ContactPoint contacts[MAX_CONTACTS];
  int contactCount = 0;  // 0 in OnCollisionExit: the two no longer touch

  // The other collider's object and transform; null once it has been destroyed.
  GameObject* GetGameObject() const;
  Transform* GetTransform() const;
};

}  // namespace engine
