/*
 * Maps linear progress to eased progress with one closed formula per curve, and registers the
 * curve names for data. Evaluate settles both ends first, then picks the formula; the bounce
 * curves share one helper, and the in-out curves join two half-size pieces at t = 0.5.
 */
#include "engine/tween/ease.h"

#include "engine/core/math_util.h"
#include "engine/core/portable_math.h"
#include "engine/types/value_types.h"

namespace engine {

namespace {

// Sets how far the back curves leave the range: InBack at t = 0.42 gives about 0.2 - 0.3 = -0.1.
constexpr float BACK = 1.70158f;
constexpr float BACK_IN_OUT = BACK * 1.525f;
// Multiplied by 10t, this makes one full swing last 0.3 of the tween; the in-out constant with 20t
// makes it 0.225.
constexpr float ELASTIC = 2.0f * PI / 3.0f;
constexpr float ELASTIC_IN_OUT = 2.0f * PI / 4.5f;

// Four parabolas that meet at height 1. Because n = d * d, the first reaches 1 exactly at t = 1/d;
// the later ones dip to 0.75, 0.9375 and 0.984375 at their centres.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

float Squared(float v) { return v * v; }
float Cubed(float v) { return v * v * v; }

}  // namespace

float Evaluate(Ease ease, float t) {
  // The ends are returned exactly because some formulas miss them: InExpo at 0 would give 2^-10,
  // about 0.001.
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2.0f - t);
    // The second half mirrors the first: t = 0.25 gives 0.125 and t = 0.75 gives 1 - 0.25 * 0.5 =
    // 0.875.
    case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - Squared(2.0f - 2.0f * t) * 0.5f;
    case Ease::InCubic: return Cubed(t);
    case Ease::OutCubic: return 1.0f - Cubed(1.0f - t);
    case Ease::InOutCubic: return t < 0.5f ? 4.0f * Cubed(t) : 1.0f - Cubed(2.0f - 2.0f * t) * 0.5f;
    case Ease::InSine: return 1.0f - Cos(t * PI * 0.5f);
    case Ease::OutSine: return Sin(t * PI * 0.5f);
    case Ease::InOutSine: return (1.0f - Cos(PI * t)) * 0.5f;
    case Ease::InExpo: return Exp2(10.0f * t - 10.0f);
    case Ease::OutExpo: return 1.0f - Exp2(-10.0f * t);
    case Ease::InOutExpo:
      return t < 0.5f ? Exp2(20.0f * t - 10.0f) * 0.5f : (2.0f - Exp2(10.0f - 20.0f * t)) * 0.5f;
    case Ease::InBack: return (BACK + 1.0f) * Cubed(t) - BACK * t * t;
    case Ease::OutBack: return 1.0f + (BACK + 1.0f) * Cubed(t - 1.0f) + BACK * Squared(t - 1.0f);
    case Ease::InOutBack:
      return t < 0.5f ? Squared(2.0f * t) * ((BACK_IN_OUT + 1.0f) * 2.0f * t - BACK_IN_OUT) * 0.5f
                      : (Squared(2.0f * t - 2.0f) * ((BACK_IN_OUT + 1.0f) * (2.0f * t - 2.0f) + BACK_IN_OUT) + 2.0f) *
                            0.5f;
    // The 0.75 contained in the phase offset is a quarter swing, so the sine is -1 at t = 1 and
    // the curve lands on 1.
    case Ease::InElastic: return -Exp2(10.0f * t - 10.0f) * Sin((10.0f * t - 10.75f) * ELASTIC);
    case Ease::OutElastic: return Exp2(-10.0f * t) * Sin((10.0f * t - 0.75f) * ELASTIC) + 1.0f;
    case Ease::InOutElastic:
      return t < 0.5f ? -Exp2(20.0f * t - 10.0f) * Sin((20.0f * t - 11.125f) * ELASTIC_IN_OUT) * 0.5f
                      : Exp2(10.0f - 20.0f * t) * Sin((20.0f * t - 11.125f) * ELASTIC_IN_OUT) * 0.5f + 1.0f;
    // The in-curve is the out-curve run backwards and flipped.
    case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f : (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
  }
  // Reached by a value that matches no case, which then eases linearly.
  return t;
}

namespace {
// The initializer runs the registration at program start. A new enumerator needs an entry here and
// a case in Evaluate.
[[maybe_unused]] const bool registered = RegisterEnum<Ease>(
    "Ease", {{"Linear", Ease::Linear},         {"InQuad", Ease::InQuad},         {"OutQuad", Ease::OutQuad},
             {"InOutQuad", Ease::InOutQuad},   {"InCubic", Ease::InCubic},       {"OutCubic", Ease::OutCubic},
             {"InOutCubic", Ease::InOutCubic}, {"InSine", Ease::InSine},         {"OutSine", Ease::OutSine},
             {"InOutSine", Ease::InOutSine},   {"InExpo", Ease::InExpo},         {"OutExpo", Ease::OutExpo},
             {"InOutExpo", Ease::InOutExpo},   {"InBack", Ease::InBack},         {"OutBack", Ease::OutBack},
             {"InOutBack", Ease::InOutBack},   {"InElastic", Ease::InElastic},   {"OutElastic", Ease::OutElastic},
             {"InOutElastic", Ease::InOutElastic}, {"InBounce", Ease::InBounce}, {"OutBounce", Ease::OutBounce},
             {"InOutBounce", Ease::InOutBounce}});
}  // namespace

}  // namespace engine
