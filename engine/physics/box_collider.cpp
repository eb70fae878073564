/*
 * Describes a box to the physics code from its size and the object's scale.
 */
#include "engine/physics/box_collider.h"

#include <cmath>

#include "engine/scene/type_builder.h"

namespace engine {

void BoxCollider::SetSize(Vec3 size) {
  size_ = size;
  ShapeChanged();
}

ColliderShape BoxCollider::WorldShape(Vec3 lossyScale) const {
  ColliderShape shape;
  shape.kind = ShapeKind::Box;
  Vec3 s = Vec3::Scale(size_, lossyScale) * 0.5f;
  // A mirrored scale would make an extent negative: size 2 at scale -3 gives -3, stored as 3.
  shape.halfExtents = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
  return shape;
}

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& type) { type.Field("size", &BoxCollider::size_); }

}  // namespace engine

ENGINE_REGISTER_AS(engine::BoxCollider, engine::Collider, "BoxCollider")
