// An RGBA float colour, each channel nominally in [0, 1].
#pragma once

#include "engine/core/math_util.h"

namespace engine {

// A default colour is transparent black, while one made from three channels is opaque.
struct Rgba {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;

  constexpr Rgba() = default;
  constexpr Rgba(float rv, float gv, float bv, float av = 1.0f) : r(rv), g(gv), b(bv), a(av) {}

  static constexpr Rgba White() { return {1, 1, 1, 1}; }
  static constexpr Rgba Black() { return {0, 0, 0, 1}; }
  static constexpr Rgba Clear() { return {0, 0, 0, 0}; }

  constexpr Rgba operator+(Rgba o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  // Alpha is scaled too, and nothing is clamped: White() * 0.5f is half transparent. A caller that
  // wants only a darker colour puts the alpha back with WithAlpha.
  constexpr Rgba operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  // Channel by channel: a colour tinted by another.
  constexpr Rgba operator*(Rgba o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr bool operator==(const Rgba&) const = default;
  constexpr Rgba WithAlpha(float alpha) const { return {r, g, b, alpha}; }

  // Alpha is blended like the colour channels: from Black() to Clear(), t = 0.25 gives alpha 0.75.
  static Rgba Lerp(Rgba a, Rgba b, float t) {
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }
};

}  // namespace engine
