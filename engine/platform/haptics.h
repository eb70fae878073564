// Haptics: the phone's vibration, behind a global enable switch. Preset kinds play a short
// pattern; a continuous haptic runs with an intensity and a sharpness for a duration (real
// time) or until stopped. The backend is the seam for phone platforms; the desktop one logs
// what it would play.
#pragma once

#include <memory>

#include "engine/frame/engine_module.h"

namespace engine {

class GameClock;

// In the order the platform numbers them.
enum class HapticKind {
  Selection,
  Success,
  Warning,
  Failure,
  LightImpact,
  MediumImpact,
  HeavyImpact,
  RigidImpact,
  SoftImpact,
  None,
};

const char* HapticKindName(HapticKind kind);

class HapticsBackend {
 public:
  virtual ~HapticsBackend() = default;
  virtual void Play(HapticKind kind) = 0;
  virtual void PlayContinuous(float intensity, float sharpness, float duration) = 0;
  virtual void StopContinuous() = 0;
};

// Writes "Haptics: <kind>" and the continuous haptic's start and stop to the log.
class LogHapticsBackend final : public HapticsBackend {
 public:
  void Play(HapticKind kind) override;
  void PlayContinuous(float intensity, float sharpness, float duration) override;
  void StopContinuous() override;
};

class Haptics final : public EngineModule {
 public:
  explicit Haptics(std::unique_ptr<HapticsBackend> backend = std::make_unique<LogHapticsBackend>());

  void Attach(Scene& scene) override;
  void BeginFrame() override;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  // Plays a preset while enabled; None plays nothing.
  void Play(HapticKind kind);
  // Starts (or restarts) the continuous haptic while enabled; values are clamped to [0, 1]
  // and the duration to at least 0.
  void PlayContinuous(float intensity, float sharpness, float duration);
  void StopContinuous();
  bool IsContinuousPlaying() const { return continuousLeft_ > 0.0f; }

 private:
  std::unique_ptr<HapticsBackend> backend_;
  const GameClock* clock_ = nullptr;
  float continuousLeft_ = 0.0f;
  bool enabled_ = true;
};

}  // namespace engine
