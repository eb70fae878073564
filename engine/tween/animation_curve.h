// AnimationCurve: a designer curve of value over time, given by keys with tangents (cubic
// Hermite between keys). Data carries it as {"keys": [{"time", "value", "inTangent",
// "outTangent"}, ...]}; outside the keys it holds the first or last key's value.
#pragma once

#include <vector>

namespace engine {

template <class T>
class TypeBuilder;

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;   // slope arriving at the key
  float outTangent = 0.0f;  // slope leaving the key

  bool operator==(const Keyframe&) const = default;

  static void Reflect(TypeBuilder<Keyframe>& type);
};

class AnimationCurve {
 public:
  std::vector<Keyframe> keys;  // in order of time

  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) {}
  // A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);

  float Evaluate(float time) const;
  // The time of the last key (0 without keys): a fade's duration.
  float LastKeyTime() const { return keys.empty() ? 0.0f : keys.back().time; }
  bool operator==(const AnimationCurve&) const = default;

  static void Reflect(TypeBuilder<AnimationCurve>& type);
};

}  // namespace engine
