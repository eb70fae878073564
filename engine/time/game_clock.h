// The game clock: scaled game time, unscaled and real time, the global time scale and the
// fixed physics step. The frame driver advances it by an exact frame time, so tests and the
// game see the same arithmetic.
#pragma once

#include <cstdint>

namespace engine {

class GameClock {
 public:
  static constexpr float DEFAULT_FIXED_DELTA = 0.02f;
  // Fixed steps that one frame may run at most, so a long hitch cannot snowball.
  static constexpr int MAX_FIXED_STEPS_PER_FRAME = 20;

  // Starts a frame that took `realDelta` seconds of real time.
  void BeginFrame(float realDelta);
  // True while another fixed step is due in this frame; advances the fixed clock by one step.
  bool BeginFixedStep();
  void EndFixedStep() { inFixedStep_ = false; }

  // Scaled frame time (the fixed step inside fixed steps, as physics code expects).
  float DeltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
  // Game time since start: the sum of scaled frame times.
  double TimeSinceStart() const { return inFixedStep_ ? fixedTime_ : time_; }
  double UnscaledTime() const { return unscaledTime_; }
  // Real time since start, unaffected by the time scale.
  double RealtimeSinceStartup() const { return unscaledTime_; }
  float TimeScale() const { return timeScale_; }
  // Negative scales are clamped to 0; the change applies from the next frame.
  // Negative scales hold time, as 0 does; a NaN or infinite one is refused (see contract.h).
  void SetTimeScale(float scale);
  float FixedDeltaTime() const { return fixedDeltaTime_; }
  void SetFixedDeltaTime(float step) { fixedDeltaTime_ = step > 0.0f ? step : DEFAULT_FIXED_DELTA; }
  double FixedTime() const { return fixedTime_; }
  int64_t FrameCount() const { return frameCount_; }
  bool InFixedStep() const { return inFixedStep_; }

 private:
  float deltaTime_ = 0.0f;
  float unscaledDeltaTime_ = 0.0f;
  float timeScale_ = 1.0f;
  float fixedDeltaTime_ = DEFAULT_FIXED_DELTA;
  double time_ = 0.0;
  double unscaledTime_ = 0.0;
  double fixedTime_ = 0.0;
  int64_t frameCount_ = 0;
  int fixedStepsThisFrame_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace engine
