#include "engine/time/game_clock.h"

#include "engine/core/contract.h"

namespace engine {

void GameClock::SetTimeScale(float scale) {
  if (!Expect(IsFinite(scale), "GameClock::SetTimeScale: the time scale is not finite (NaN or infinity); give 0 "
                               "to pause, 1 for normal speed")) {
    return;
  }
  timeScale_ = scale < 0.0f ? 0.0f : scale;
}

void GameClock::BeginFrame(float realDelta) {
  if (!Expect(IsFinite(realDelta), "GameClock::BeginFrame: the frame's time step is not finite (NaN or infinity); "
                                   "step frames by a measured or fixed number of seconds")) {
    realDelta = 0.0f;
  }
  if (realDelta < 0.0f) realDelta = 0.0f;
  unscaledDeltaTime_ = realDelta;
  deltaTime_ = realDelta * timeScale_;
  unscaledTime_ += realDelta;
  time_ += deltaTime_;
  ++frameCount_;
  fixedStepsThisFrame_ = 0;
}

bool GameClock::BeginFixedStep() {
  // A small tolerance keeps exact frame times (0.02 s frames, 0.25 s frames) from losing a
  // step to rounding in the accumulated sums.
  constexpr double TOLERANCE = 1e-9;
  if (fixedTime_ + fixedDeltaTime_ > time_ + TOLERANCE) return false;
  if (fixedStepsThisFrame_ >= MAX_FIXED_STEPS_PER_FRAME) {
    fixedTime_ = time_;  // drop the backlog rather than spiral
    return false;
  }
  ++fixedStepsThisFrame_;
  fixedTime_ += fixedDeltaTime_;
  inFixedStep_ = true;
  return true;
}

}  // namespace engine
