// Scalar helpers shared by the vector types and by game code: clamping, interpolation,
// angle handling and the degree/radian factors the game's numbers are written in.
#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

inline constexpr float PI = 3.14159265358979f;
inline constexpr float DEG_TO_RAD = 0.017453292f;
inline constexpr float RAD_TO_DEG = 57.29578f;
inline constexpr float EPSILON = 1e-5f;

inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }

inline float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

// Loops t over [0, length): never negative, even for negative t.
inline float Repeat(float t, float length) {
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

// Rises from 0 to length and falls back, period 2 × length.
inline float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  return length - std::fabs(t - length);
}

// The signed shortest difference from one angle to another, in degrees, in [-180, 180].
inline float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

// Interpolates angles in degrees the short way round.
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

inline float SmoothStep01(float x) {
  x = Clamp01(x);
  return x * x * (3.0f - 2.0f * x);
}

inline bool Approximately(float a, float b, float tolerance = 1e-6f) {
  return std::fabs(a - b) <= std::max(tolerance, 1e-6f * std::max(std::fabs(a), std::fabs(b)));
}

}  // namespace engine
