// Easing curves: how a tween's progress (0 to 1 in time) maps to progress in value.
// Tweens ease with OutQuad unless told otherwise (quick start, gentle landing: what screen
// moves and fades look best with); data names the curves by their enumerator names.
#pragma once

#include <cstdint>

namespace engine {

enum class Ease : uint8_t {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InExpo,
  OutExpo,
  InOutExpo,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

inline constexpr Ease DEFAULT_EASE = Ease::OutQuad;

// Eased progress for linear progress t in [0, 1]: 0 at 0 and 1 at 1 for every curve; back and
// elastic curves leave [0, 1] in between.
float Evaluate(Ease ease, float t);

}  // namespace engine
