// A 2-component float vector: screen positions, touch movement, track cross-sections.
#pragma once

#include <cmath>

#include "engine/core/math_util.h"

namespace engine {

struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vec2() = default;
  constexpr Vec2(float xv, float yv) : x(xv), y(yv) {}

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
  // Exact comparison without a tolerance, so results that differ by one rounding step are unequal.
  constexpr bool operator==(const Vec2&) const = default;

  float Length() const { return std::sqrt(x * x + y * y); }
  constexpr float SqrLength() const { return x * x + y * y; }
  // A vector no longer than EPSILON gives zero instead of a division by almost nothing, so the
  // result is not always of unit length.
  Vec2 Normalized() const {
    float len = Length();
    return len > EPSILON ? Vec2{x / len, y / len} : Vec2{};
  }

  static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
  static Vec2 Lerp(Vec2 a, Vec2 b, float t) {
    t = Clamp01(t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  // Lands exactly on the target once it is within reach, so repeated steps never overshoot. From
  // (0, 0) to (3, 4) with maxDelta 2, the step is (1.2, 1.6). The test for zero length prevents 0
  // / 0 when maxDelta is negative.
  static Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDelta) {
    Vec2 d = target - current;
    float len = d.Length();
    if (len <= maxDelta || len == 0.0f) return target;
    return current + d / len * maxDelta;
  }
  // Compares squares, so the root is taken only for a vector that is too long: (3, 4) held to 2.5
  // becomes (1.5, 2).
  static Vec2 ClampLength(Vec2 v, float maxLength) {
    float sq = v.SqrLength();
    if (sq <= maxLength * maxLength) return v;
    return v * (maxLength / std::sqrt(sq));
  }
};

constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

}  // namespace engine
