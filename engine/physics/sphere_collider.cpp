/*
 * Turns a radius and the object's scale into a sphere shape, and reports radius changes through
 * ShapeChanged.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/type_builder.h"

namespace engine {

void SphereCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

ColliderShape SphereCollider::WorldShape(Vec3 lossyScale) const {
  ColliderShape shape;
  shape.kind = ShapeKind::Sphere;
  float scale = std::max({std::fabs(lossyScale.x), std::fabs(lossyScale.y), std::fabs(lossyScale.z)});
  // Signs are dropped, so mirrored objects work: radius 0.5 with scale (1, -3, 2) gives 1.5.
  shape.radius = std::fabs(radius_) * scale;
  return shape;
}

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& type) { type.Field("radius", &SphereCollider::radius_); }

}  // namespace engine

ENGINE_REGISTER_AS(engine::SphereCollider, engine::Collider, "SphereCollider")
