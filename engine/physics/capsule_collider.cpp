/*
 * Setters store their values unchecked and call ShapeChanged, which rebuilds a registered collider
 * at once; WorldShape applies signs and scale later.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/type_builder.h"

namespace engine {

void CapsuleCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  height_ = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(CapsuleDirection direction) {
  direction_ = direction;
  ShapeChanged();
}

ColliderShape CapsuleCollider::WorldShape(Vec3 lossyScale) const {
  const float s[3] = {std::fabs(lossyScale.x), std::fabs(lossyScale.y), std::fabs(lossyScale.z)};
  // The enum value serves as an index into the scales, so X, Y and Z must stay 0, 1 and 2.
  int axis = static_cast<int>(direction_);
  // The radius follows the larger of the two axes across the capsule, the length its own.
  float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  ColliderShape shape;
  shape.kind = ShapeKind::Capsule;
  shape.axis = axis;
  shape.radius = std::fabs(radius_) * across;
  // Half the scaled height less one cap: radius 0.5, height 2 along Y and scale (1, 3, 2) give
  // radius 1 and 3 - 1 = 2. The clamp turns a too short capsule into a ball.
  shape.halfSegment = std::max(std::fabs(height_) * s[axis] * 0.5f - shape.radius, 0.0f);
  return shape;
}

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& type) {
  type.Field("radius", &CapsuleCollider::radius_)
      .Field("height", &CapsuleCollider::height_)
      .Field("direction", &CapsuleCollider::direction_);
}

}  // namespace engine

ENGINE_REGISTER_AS(engine::CapsuleCollider, engine::Collider, "CapsuleCollider")

namespace {
[[maybe_unused]] const bool registeredDirection = engine::RegisterEnum<engine::CapsuleDirection>(
    "CapsuleDirection",
    {{"X", engine::CapsuleDirection::X}, {"Y", engine::CapsuleDirection::Y}, {"Z", engine::CapsuleDirection::Z}});
}  // namespace
