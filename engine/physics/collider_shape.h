// The plain description of a collider's shape, already scaled to world units: what the
// physics world builds its Bullet shape from and what bounds are computed from.
#pragma once

#include "engine/core/vec3.h"

namespace engine {

enum class ShapeKind { Box, Sphere, Capsule };

struct ColliderShape {
  ShapeKind kind = ShapeKind::Box;
  Vec3 halfExtents;        // box
  float radius = 0.0f;     // sphere and capsule
  float halfSegment = 0.0f;  // capsule: half the distance between its two sphere centres
  int axis = 1;            // capsule: 0 x, 1 y, 2 z

  // Half-size of the box around the shape in its own frame.
  Vec3 LocalExtents() const {
    switch (kind) {
      case ShapeKind::Box: return halfExtents;
      case ShapeKind::Sphere: return {radius, radius, radius};
      case ShapeKind::Capsule: break;
    }
    Vec3 e{radius, radius, radius};
    (axis == 0 ? e.x : axis == 1 ? e.y : e.z) += halfSegment;
    return e;
  }
  bool operator==(const ColliderShape&) const = default;
};

}  // namespace engine
