// A 3-component float vector in the engine's frame: x right, y up, z forward.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/core/math_util.h"
#include "engine/core/vec2.h"

namespace engine {

struct Vec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vec3() = default;
  constexpr Vec3(float xv, float yv, float zv) : x(xv), y(yv), z(zv) {}
  // Explicit, so that a Vec2 never turns into a Vec3 unnoticed; z is 0 unless given.
  constexpr explicit Vec3(Vec2 v, float zv = 0.0f) : x(v.x), y(v.y), z(zv) {}

  static constexpr Vec3 Zero() { return {0, 0, 0}; }
  static constexpr Vec3 One() { return {1, 1, 1}; }
  static constexpr Vec3 Up() { return {0, 1, 0}; }
  static constexpr Vec3 Right() { return {1, 0, 0}; }
  static constexpr Vec3 Forward() { return {0, 0, 1}; }

  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  constexpr bool operator==(const Vec3&) const = default;

  constexpr Vec2 XY() const { return {x, y}; }
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float SqrLength() const { return x * x + y * y + z * z; }
  // Gives zero for a vector no longer than EPSILON, so a caller that needs a direction must handle
  // that case itself.
  Vec3 Normalized() const {
    float len = Length();
    return len > EPSILON ? Vec3{x / len, y / len, z / len} : Vec3{};
  }

  static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // The order of the arguments sets the sign: Cross(Right(), Up()) is Forward(), and swapping them
  // gives its negative. Parallel vectors give zero, which has no direction to normalise.
  static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  // Component by component.
  static constexpr Vec3 Min(Vec3 a, Vec3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
  // Folding Min and Max over a set of points gives the two corners of the box around them.
  static constexpr Vec3 Max(Vec3 a, Vec3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }
  static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
  static Vec3 Lerp(Vec3 a, Vec3 b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
  // A t outside [0, 1] goes past the ends: from 0 to 10, t = 1.5 gives 15. Lerp clamps t first and
  // then calls this.
  static constexpr Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  // Moves in a straight line by at most maxDelta and returns the target itself when it is that
  // near, so a loop of steps can end on exact equality. The test for zero length keeps a negative
  // maxDelta from dividing by zero.
  static Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
    Vec3 d = target - current;
    float len = d.Length();
    if (len <= maxDelta || len == 0.0f) return target;
    return current + d / len * maxDelta;
  }
  // Keeps the direction and shortens only what is too long. A zero vector returns at the
  // comparison, so the division never sees a zero root.
  static Vec3 ClampLength(Vec3 v, float maxLength) {
    float sq = v.SqrLength();
    if (sq <= maxLength * maxLength) return v;
    return v * (maxLength / std::sqrt(sq));
  }
  // Angle between two vectors in degrees, 0 when either is zero.
  static float Angle(Vec3 a, Vec3 b);
  // Spherical interpolation: directions turn on the sphere, lengths change linearly.
  static Vec3 Slerp(Vec3 a, Vec3 b, float t);
};

// Lets the scalar stand on the left as well.
constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

}  // namespace engine
