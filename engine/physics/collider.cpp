#include "engine/physics/collider.h"

#include <cmath>

#include "engine/data/type_builder.h"
#include "engine/physics/bullet_world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/scene/services.h"

namespace engine {

void Collider::SetIsTrigger(bool trigger) {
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
  Vec3 e = WorldShape(t.LossyScale()).LocalExtents();
  // The box around a turned box: each world axis takes the turned axes' shares.
  Vec3 ax = t.TransformDirection(Vec3::Right());
  Vec3 ay = t.TransformDirection(Vec3::Up());
  Vec3 az = t.TransformDirection(Vec3::Forward());
  Vec3 extents{std::fabs(ax.x) * e.x + std::fabs(ay.x) * e.y + std::fabs(az.x) * e.z,
               std::fabs(ax.y) * e.x + std::fabs(ay.y) * e.y + std::fabs(az.y) * e.z,
               std::fabs(ax.z) * e.x + std::fabs(ay.z) * e.y + std::fabs(az.z) * e.z};
  return Bounds(t.TransformPoint(center_), extents);
}

Rigidbody* Collider::AttachedRigidbody() const {
  // Registered colliders know their body; the walk is for the others.
  if (proxy_) return proxy_->body ? proxy_->body->rigidbody : nullptr;
  for (const Transform* t = &GetTransform(); t; t = t->Parent()) {
    for (const auto& c : t->GetGameObject().Components()) {
      auto* body = dynamic_cast<Rigidbody*>(c.get());
      if (body && body->Enabled()) return body;
    }
  }
  return nullptr;
}

void Collider::OnEnable() {
  if (PhysicsWorld* world = GetServices().Find<PhysicsWorld>()) world->Join(*this);
}

void Collider::OnDisable() {
  if (world_) world_->Leave(*this);
}

void Collider::ShapeChanged() {
  if (world_) world_->Bullet().Refresh(*this);
}

void Collider::Reflect(TypeBuilder<Collider>& type) {
  type.Field("isTrigger", &Collider::isTrigger_).Field("center", &Collider::center_);
}

}  // namespace engine

ENGINE_REGISTER_AS(engine::Collider, engine::Component, "Collider")
