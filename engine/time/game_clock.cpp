#include "engine/time/game_clock.h"

namespace engine {

void GameClock::BeginFrame(float realDelta) {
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
