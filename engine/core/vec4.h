// A 4-component float vector, for values that carry four numbers of their own (a shader's
// vector property, a plane).
#pragma once

namespace engine {

struct Vec4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  constexpr Vec4() = default;
  constexpr Vec4(float xv, float yv, float zv, float wv) : x(xv), y(yv), z(zv), w(wv) {}

  constexpr bool operator==(const Vec4&) const = default;
};

}  // namespace engine
