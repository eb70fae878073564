// Collider: the base of the components that give an object a shape in the physics world,
// solid or as a trigger volume. A collider belongs to the nearest rigid body on its own
// object or above it (AttachedRigidbody); without one it is static.
#pragma once

#include "engine/core/bounds.h"
#include "engine/core/vec3.h"
#include "engine/physics/collider_shape.h"
#include "engine/scene/component.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
struct ColliderProxy;

class Collider : public Component {
 public:
  bool IsTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  // Offset of the shape from the object's origin, in the object's own space.
  Vec3 Center() const { return center_; }
  void SetCenter(Vec3 center);
  int Layer() const;

  // The world-space box around the shape, also while the collider is disabled.
  Bounds GetBounds() const;
  // The nearest enabled rigid body on this object or one of its parents; nullptr for a
  // static collider. Contacts of the collider move that body, and its object's components
  // hear the collider's callbacks too.
  Rigidbody* AttachedRigidbody() const;

  // The shape for an object whose world scale is `lossyScale`.
  virtual ColliderShape WorldShape(Vec3 lossyScale) const = 0;

  void OnEnable() override;
  void OnDisable() override;
  void OnValidate() override { ShapeChanged(); }

  static void Reflect(TypeBuilder<Collider>& type);

 protected:
  // Subclasses call this after a change of their dimensions.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  friend class BulletWorld;

  bool isTrigger_ = false;
  Vec3 center_;
  // Set while the collider is registered with a world, which clears both when it lets go.
  PhysicsWorld* world_ = nullptr;
  ColliderProxy* proxy_ = nullptr;
};

}  // namespace engine
