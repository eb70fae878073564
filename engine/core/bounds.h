// Bounds: an axis-aligned box given by its centre and half-size, for visibility, picking and
// collider bounds.
#pragma once

#include <cmath>

#include "engine/core/mat4.h"
#include "engine/core/vec3.h"

namespace engine {

struct Bounds {
  Vec3 center;
  Vec3 extents;  // half the size on each axis

  constexpr Bounds() = default;
  constexpr Bounds(Vec3 c, Vec3 e) : center(c), extents(e) {}
  static Bounds MinMax(Vec3 min, Vec3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }

  Vec3 Min() const { return center - extents; }
  Vec3 Max() const { return center + extents; }
  // The box that holds this one after `m` (rotation and scale make it grow, never shrink).
  Bounds Transformed(const Mat4& m) const {
    Vec3 c = m.MultiplyPoint(center);
    Vec3 e;
    for (int row = 0; row < 3; ++row) {
      float v = std::fabs(m.At(row, 0)) * extents.x + std::fabs(m.At(row, 1)) * extents.y +
                std::fabs(m.At(row, 2)) * extents.z;
      (row == 0 ? e.x : row == 1 ? e.y : e.z) = v;
    }
    return {c, e};
  }
  constexpr bool operator==(const Bounds&) const = default;
};

}  // namespace engine
