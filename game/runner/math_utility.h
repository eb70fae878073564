// MathUtility: easing helpers of the scenery behaviours.
#pragma once

class MathUtility {
 public:
  // t³(t(6t − 15) + 10): 0 at 0, 1 at 1, flat first and second derivatives at both ends.
  // It does not clamp t; callers do.
  static float SmootherStep(float t) { return t * t * t * (t * (6.0f * t - 15.0f) + 10.0f); }
};
