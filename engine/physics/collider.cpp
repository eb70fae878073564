/*
 * Ties a collider to the physics world while it is enabled, passes its changes on, and works out
 * its bounds and body from the transforms.
 */
#include "engine/physics/collider.h"

#include "engine/frame/module_membership.h"
#include "engine/physics/internal/bullet_world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/scene/type_builder.h"

namespace engine {

void Collider::SetIsTrigger(bool trigger) {
  // Stored before the refresh, which reads the flag back: under a body, a trigger gets its own
  // collision object, while a solid collider becomes a part of the body.
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider::SetCenter(Vec3 center) {
  center_ = center;
  ShapeChanged();
}

int Collider::Layer() const { return GetGameObject().Layer(); }

Bounds Collider::GetBounds() const {
  const Transform& t = GetTransform();
  // The shape's extents are already scaled; only its placement turns the box.
  return Bounds(Vec3::Zero(), WorldShape(t.LossyScale()).LocalExtents())
      .Transformed(Mat4::TRS(t.TransformPoint(center_), t.Rotation(), Vec3::One()));
}

Rigidbody* Collider::AttachedRigidbody() const {
  // Registered colliders know their body; the walk is for the others.
  if (proxy_) return proxy_->body ? proxy_->body->rigidbody : nullptr;
  // Starts at the collider's own object, so the nearest body wins; a disabled one is passed over
  // and the walk goes on upwards.
  for (const Transform* t = &GetTransform(); t; t = t->Parent()) {
    for (const auto& c : t->GetGameObject().Components()) {
      auto* body = dynamic_cast<Rigidbody*>(c.get());
      if (body && body->Enabled()) return body;
    }
  }
  return nullptr;
}

void Collider::OnEnable() { JoinModule<PhysicsWorld>(*this); }

void Collider::OnDisable() {
  if (world_) world_->Leave(*this);
}

void Collider::ShapeChanged() {
  // Without a world there is nothing to rebuild: joining one builds the shape from the current
  // fields.
  if (world_) world_->Bullet().Refresh(*this);
}

void Collider::Reflect(TypeBuilder<Collider>& type) {
  type.Field("isTrigger", &Collider::isTrigger_).Field("center", &Collider::center_);
}

}  // namespace engine

ENGINE_REGISTER_AS(engine::Collider, engine::Component, "Collider")
