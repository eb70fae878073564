/*
 * Evaluates a curve from its time-ordered keys by cubic Hermite interpolation, and registers the
 * key and curve types with their fields by name.
 */
#include "engine/tween/animation_curve.h"

#include <algorithm>

#include "engine/scene/type_builder.h"

namespace engine {

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // Two keys at the same time get flat tangents instead of a division by zero.
  float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

float AnimationCurve::Evaluate(float time) const {
  if (keys.empty()) return 0.0f;
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // For a time strictly between the ends this finds the first later key, so the key before it
  // exists as well. Where keys share a time, the last of them becomes a.
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& b = *next;
  const Keyframe& a = *(next - 1);
  float span = b.time - a.time;
  if (span <= 0.0f) return b.value;
  float s = (time - a.time) / span;
  float s2 = s * s;
  float s3 = s2 * s;
  float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  float h10 = s3 - 2.0f * s2 + s;
  float h01 = -2.0f * s3 + 3.0f * s2;
  float h11 = s3 - s2;
  // Tangents are slopes per unit of time while s runs from 0 to 1, hence the factor span.
  // Linear(0, 0, 2, 10) at 0.5 has s = 0.25 and gives 1.40625 + 1.5625 - 0.46875 = 2.5.
  return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

void Keyframe::Reflect(TypeBuilder<Keyframe>& type) {
  type.Field("time", &Keyframe::time)
      .Field("value", &Keyframe::value)
      .Field("inTangent", &Keyframe::inTangent)
      .Field("outTangent", &Keyframe::outTangent);
}

void AnimationCurve::Reflect(TypeBuilder<AnimationCurve>& type) { type.Field("keys", &AnimationCurve::keys); }

}  // namespace engine

ENGINE_REGISTER_AS(engine::Keyframe, void, "Keyframe")
ENGINE_REGISTER_AS(engine::AnimationCurve, void, "AnimationCurve")
