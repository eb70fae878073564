// A 4×4 float matrix (column vectors, column-major storage) for placements and projection.
#pragma once

#include "engine/core/quat.h"
#include "engine/core/vec3.h"

namespace engine {

struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // m[col * 4 + row]

  static Mat4 Identity() { return {}; }
  static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
  static Mat4 Perspective(float fovYDeg, float aspect, float zNear, float zFar);
  static Mat4 Orthographic(float left, float right, float bottom, float top, float zNear, float zFar);

  float& At(int row, int col) { return m[col * 4 + row]; }
  float At(int row, int col) const { return m[col * 4 + row]; }

  Mat4 operator*(const Mat4& o) const;
  Vec3 MultiplyPoint(Vec3 p) const;        // affine transform of a point
  Vec3 MultiplyVector(Vec3 v) const;       // linear part only
  Vec3 MultiplyPointProjective(Vec3 p, float* wOut = nullptr) const;
  // General inverse; a singular matrix gives the identity.
  Mat4 Inverse() const;
};

}  // namespace engine
