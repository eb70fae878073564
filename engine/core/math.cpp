/*
 * Builds and takes apart rotations and 4×4 matrices, and measures and blends directions. Callers'
 * angles are in degrees; they become radians just before the trigonometry of portable_math.
 * Forward is +z and Euler turns apply z first, then x, then y, which Euler, EulerAngles,
 * LookRotation and the projections must agree on. Quaternion results are mostly renormalised so
 * that rounding doesn't build up. Inputs that define no rotation, such as a zero axis, give the
 * identity.
 */
#include <cmath>

#include "engine/core/mat4.h"
#include "engine/core/portable_math.h"
#include "engine/core/quat.h"
#include "engine/core/vec3.h"

namespace engine {

float Vec3::Angle(Vec3 a, Vec3 b) {
  float denom = std::sqrt(a.SqrLength() * b.SqrLength());
  if (denom < 1e-15f) return 0.0f;
  // Rounding can push the quotient just past 1; Acos clamps its argument, so parallel vectors
  // don't give NaN.
  return Acos(Dot(a, b) / denom) * RAD_TO_DEG;
}

// Turns the direction and blends the length separately: from (2, 0, 0) to (0, 4, 0) at t = 0.5 the
// length is 3 and the turn 45 degrees, giving about (2.12, 2.12, 0). A vector too short to have a
// direction falls back to a straight blend.
Vec3 Vec3::Slerp(Vec3 a, Vec3 b, float t) {
  t = Clamp01(t);
  float lenA = a.Length();
  float lenB = b.Length();
  if (lenA < EPSILON || lenB < EPSILON) return LerpUnclamped(a, b, t);
  Vec3 da = a / lenA;
  Vec3 db = b / lenB;
  float theta = Acos(Dot(da, db));
  float length = lenA + (lenB - lenA) * t;
  // Nearly parallel directions have a cross product too small to give a reliable axis, and here
  // the straight blend hardly differs from the arc.
  if (theta < 1e-4f) return LerpUnclamped(da, db, t).Normalized() * length;
  Vec3 axis = Cross(da, db);
  if (axis.SqrLength() < 1e-12f) {
    // Opposite directions: any perpendicular axis is as short as another.
    axis = Cross(da, std::fabs(da.x) < 0.9f ? Vec3::Right() : Vec3::Up());
  }
  Vec3 dir = Quat::AngleAxis(theta * t * RAD_TO_DEG, axis) * da;
  return dir * length;
}

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
  // The product of the turns about y, then x, then z, written out.
  float hx = xDeg * DEG_TO_RAD * 0.5f, hy = yDeg * DEG_TO_RAD * 0.5f, hz = zDeg * DEG_TO_RAD * 0.5f;
  float sx = Sin(hx), cx = Cos(hx);
  float sy = Sin(hy), cy = Cos(hy);
  float sz = Sin(hz), cz = Cos(hz);
  return {cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz, cy * cx * sz - sy * sx * cz,
          cy * cx * cz + sy * sx * sz};
}

Quat Quat::AngleAxis(float angleDeg, Vec3 axis) {
  Vec3 n = axis.Normalized();
  if (n.SqrLength() == 0.0f) return Identity();
  float half = angleDeg * DEG_TO_RAD * 0.5f;
  float s = Sin(half);
  return {n.x * s, n.y * s, n.z * s, Cos(half)};
}

namespace {
// The axes are the matrix's columns and must be perpendicular unit vectors, right-handed. Each
// branch divides by s, four times the component it takes from the diagonal; picking a large one
// keeps s well away from 0. A half turn about x has diagonal 1, -1, -1 and trace -1, so w is 0 and
// the second branch is taken: s = 4 and x = 1.
Quat FromBasis(Vec3 xAxis, Vec3 yAxis, Vec3 zAxis) {
  float m00 = xAxis.x, m01 = yAxis.x, m02 = zAxis.x;
  float m10 = xAxis.y, m11 = yAxis.y, m12 = zAxis.y;
  float m20 = xAxis.z, m21 = yAxis.z, m22 = zAxis.z;
  float trace = m00 + m11 + m22;
  Quat q;
  if (trace > 0.0f) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}
}  // namespace

// Forward is kept exactly and up is only a hint: y is rebuilt perpendicular to z, in the plane of
// the two. A zero up hint takes the same fallback as one parallel to forward.
Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
  Vec3 z = forward.Normalized();
  if (z.SqrLength() == 0.0f) return Identity();
  Vec3 x = Vec3::Cross(up, z);
  if (x.SqrLength() < 1e-10f) {
    // Forward along the up hint: any right axis will do, keep it stable.
    x = Vec3::Cross(std::fabs(z.z) < 0.9f ? Vec3::Forward() : Vec3::Right(), z);
  }
  x = x.Normalized();
  Vec3 y = Vec3::Cross(z, x);
  return FromBasis(x, y, z);
}

// The cross product has length sin θ and 1 + dot is 1 + cos θ, in the ratio of sin(θ/2) to
// cos(θ/2), so normalising gives the half-angle quaternion without trigonometry. At 90 degrees
// both are 1 and become 0.707.
Quat Quat::FromToRotation(Vec3 from, Vec3 to) {
  Vec3 a = from.Normalized();
  Vec3 b = to.Normalized();
  if (a.SqrLength() == 0.0f || b.SqrLength() == 0.0f) return Identity();
  float dot = Vec3::Dot(a, b);
  // Near opposite directions both parts shrink to 0 and leave no axis, so a half turn about any
  // perpendicular is used.
  if (dot < -0.999999f) {
    Vec3 axis = Vec3::Cross(a, std::fabs(a.x) < 0.9f ? Vec3::Right() : Vec3::Up());
    return AngleAxis(180.0f, axis);
  }
  Vec3 c = Vec3::Cross(a, b);
  return Quat{c.x, c.y, c.z, 1.0f + dot}.Normalized();
}

Quat Quat::Normalized() const {
  float len = std::sqrt(x * x + y * y + z * z + w * w);
  if (len < 1e-12f) return Identity();
  return {x / len, y / len, z / len, w / len};
}

Quat Quat::Lerp(Quat a, Quat b, float t) {
  t = Clamp01(t);
  // q and -q are the same rotation; flipping b when the dot is negative makes the blend go the
  // short way round.
  if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
  return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
      .Normalized();
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
  t = Clamp01(t);
  float dot = Dot(a, b);
  if (dot < 0.0f) {
    b = {-b.x, -b.y, -b.z, -b.w};
    dot = -dot;
  }
  // The weights below divide by sin θ, which nears 0 here. The dot is already positive, so Lerp
  // won't flip b again.
  if (dot > 0.9995f) return Lerp(a, b, t);
  float theta = Acos(dot);
  float sinTheta = Sin(theta);
  float wa = Sin((1.0f - t) * theta) / sinTheta;
  float wb = Sin(t * theta) / sinTheta;
  return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.Normalized();
}

float Quat::Angle(Quat a, Quat b) {
  // The absolute value treats q and -q as equal. The angle between quaternions is half that
  // between the rotations, hence the doubling, and the result lies in 0 to 180.
  float dot = std::fabs(Dot(a.Normalized(), b.Normalized()));
  return Acos(dot) * 2.0f * RAD_TO_DEG;
}

// Undoes Euler, with each angle in [0, 360). The rotation is kept but not always the numbers: the
// x angle comes from Asin, within 90 degrees of level, so Euler(120, 0, 0) reads back as (60, 180,
// 180).
Vec3 Quat::EulerAngles() const {
  Quat q = Normalized();
  // Rotation matrix elements of R = Ry · Rx · Rz.
  float r02 = 2.0f * (q.x * q.z + q.w * q.y);
  float r12 = 2.0f * (q.y * q.z - q.w * q.x);
  float r22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
  float r10 = 2.0f * (q.x * q.y + q.w * q.z);
  float r11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
  float r00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
  float r20 = 2.0f * (q.x * q.z - q.w * q.y);
  float sx = Clamp(-r12, -1.0f, 1.0f);
  float ex = Asin(sx);
  float ey, ez;
  // Within about a quarter degree of vertical, cos x nears 0 and takes with it the four elements
  // read here, so Atan2 would be working on noise.
  if (std::fabs(sx) < 0.99999f) {
    ey = Atan2(r02, r22);
    ez = Atan2(r10, r11);
  } else {
    // Looking straight up or down: roll folds into yaw.
    ey = Atan2(-r20, r00);
    // Only the combined turn can be recovered: Euler(90, 50, 20) reads back as (90, 30, 0).
    ez = 0.0f;
  }
  auto wrap = [](float rad) {
    float deg = Repeat(rad * RAD_TO_DEG, 360.0f);
    // A tiny negative angle plus 360 can round to 360 itself, which is outside the range.
    return deg >= 360.0f ? 0.0f : deg;
  };
  return {wrap(ex), wrap(ey), wrap(ez)};
}

// Applies scale, then rotation, then translation. The rotation isn't normalised here: a quaternion
// of another length would distort the result.
Mat4 Mat4::TRS(Vec3 t, Quat r, Vec3 s) {
  // The unit quaternion's rotation matrix, its columns scaled.
  float xx = r.x * r.x, yy = r.y * r.y, zz = r.z * r.z;
  float xy = r.x * r.y, xz = r.x * r.z, yz = r.y * r.z;
  float wx = r.w * r.x, wy = r.w * r.y, wz = r.w * r.z;
  Mat4 out;
  out.m[0] = (1 - 2 * (yy + zz)) * s.x; out.m[1] = 2 * (xy + wz) * s.x; out.m[2] = 2 * (xz - wy) * s.x; out.m[3] = 0;
  out.m[4] = 2 * (xy - wz) * s.y; out.m[5] = (1 - 2 * (xx + zz)) * s.y; out.m[6] = 2 * (yz + wx) * s.y; out.m[7] = 0;
  out.m[8] = 2 * (xz + wy) * s.z; out.m[9] = 2 * (yz - wx) * s.z; out.m[10] = (1 - 2 * (xx + yy)) * s.z; out.m[11] = 0;
  out.m[12] = t.x; out.m[13] = t.y; out.m[14] = t.z; out.m[15] = 1;
  return out;
}

Mat4 Mat4::Perspective(float fovYDeg, float aspect, float zNear, float zFar) {
  Mat4 out;
  float f = 1.0f / Tan(fovYDeg * DEG_TO_RAD * 0.5f);
  // A new Mat4 is the identity; its leftover 1 in the corner would be added to w, which must be z
  // alone.
  for (float& v : out.m) v = 0.0f;
  // Camera looks along +z; clip depth from -1 at near to 1 at far.
  out.At(0, 0) = f / aspect;
  out.At(1, 1) = f;
  out.At(2, 2) = (zFar + zNear) / (zFar - zNear);
  // With near 1 and far 3 the depth row is 2z - 3 and w is z: z = 1 gives -1 and z = 3 gives 3 / 3
  // = 1. Near and far must differ.
  out.At(2, 3) = -2.0f * zFar * zNear / (zFar - zNear);
  out.At(3, 2) = 1.0f;
  return out;
}

// Maps each range onto [-1, 1] and keeps the identity's bottom row, so w stays 1. With left 0 and
// right 10 the scale is 0.2 and the offset -1, taking x = 10 to 1.
Mat4 Mat4::Orthographic(float left, float right, float bottom, float top, float zNear, float zFar) {
  Mat4 out;
  out.At(0, 0) = 2.0f / (right - left);
  out.At(1, 1) = 2.0f / (top - bottom);
  out.At(2, 2) = 2.0f / (zFar - zNear);
  out.At(0, 3) = -(right + left) / (right - left);
  out.At(1, 3) = -(top + bottom) / (top - bottom);
  out.At(2, 3) = -(zFar + zNear) / (zFar - zNear);
  return out;
}

// The product applies o first, then this matrix.
Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 out;
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += At(r, k) * o.At(k, c);
      out.At(r, c) = sum;
    }
  }
  return out;
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const {
  return {At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3),
          At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3),
          At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3)};
}

Vec3 Mat4::MultiplyVector(Vec3 v) const {
  return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z, At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z,
          At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z};
}

Vec3 Mat4::MultiplyPointProjective(Vec3 p, float* wOut) const {
  Vec3 r = MultiplyPoint(p);
  float w = At(3, 0) * p.x + At(3, 1) * p.y + At(3, 2) * p.z + At(3, 3);
  if (wOut) *wOut = w;
  // A point with w near 0 comes back undivided, so a caller that needs to tell should read wOut.
  // Under Perspective, w is the point's z and is negative behind the camera.
  if (std::fabs(w) > 1e-12f) r = r / w;
  return r;
}

// Cofactors, already transposed, over the determinant, which reuses the first row of them against
// the first column of the matrix.
Mat4 Mat4::Inverse() const {
  const float* a = m;
  float inv[16];
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Mat4 out;
  // The limit is absolute and the determinant grows with the cube of a uniform scale: a scale of
  // 1e-7 gives 1e-21 and counts as singular.
  if (std::fabs(det) < 1e-20f) return out;
  float invDet = 1.0f / det;
  for (int i = 0; i < 16; ++i) out.m[i] = inv[i] * invDet;
  return out;
}

}  // namespace engine
