/*
 * Gates haptic requests behind the enabled flag, passes them to the backend and tracks how much of
 * a continuous haptic is left. Starting one sets the remaining time, each frame takes the clock's
 * unscaled time off it, and stopping acts only while some remains. The names registered here are
 * the ones the logging backend prints.
 */
#include "engine/platform/haptics.h"

#include <cstdio>
#include <string>

#include "engine/core/log.h"
#include "engine/core/math_util.h"
#include "engine/scene/scene.h"
#include "engine/types/value_types.h"

namespace engine {

namespace {
[[maybe_unused]] const bool registered = RegisterEnum<HapticKind>(
    "HapticKind", {{"Selection", HapticKind::Selection},     {"Success", HapticKind::Success},
                   {"Warning", HapticKind::Warning},         {"Failure", HapticKind::Failure},
                   {"LightImpact", HapticKind::LightImpact}, {"MediumImpact", HapticKind::MediumImpact},
                   {"HeavyImpact", HapticKind::HeavyImpact}, {"RigidImpact", HapticKind::RigidImpact},
                   {"SoftImpact", HapticKind::SoftImpact},   {"None", HapticKind::None}});
}  // namespace

const char* HapticKindName(HapticKind kind) {
  const std::string* name = EnumName(EnumTypeOf<HapticKind>().Table(), static_cast<int>(kind));
  return name ? name->c_str() : "?";
}

void LogHapticsBackend::Play(HapticKind kind) {
  if (Log::Shows(LogLevel::Info)) Log::Info(std::string("Haptics: ") + HapticKindName(kind));
}

void LogHapticsBackend::PlayContinuous(float intensity, float sharpness, float duration) {
  if (!Log::Shows(LogLevel::Info)) return;
  char line[128];
  std::snprintf(line, sizeof line, "Haptics: continuous intensity %.2f sharpness %.2f for %.2f s", intensity,
                sharpness, duration);
  Log::Info(line);
}

void LogHapticsBackend::StopContinuous() { Log::Info("Haptics: continuous stopped"); }

Haptics::Haptics(std::unique_ptr<HapticsBackend> backend) : backend_(std::move(backend)) {}

void Haptics::Attach(Scene& scene) { clock_ = &scene.Clock(); }

void Haptics::BeginFrame() {
  // Unscaled time matches the real-time duration given to the backend: 0.5 s less a 0.016 s frame
  // leaves 0.484. With no scene attached the countdown stands still.
  if (continuousLeft_ > 0.0f && clock_) continuousLeft_ -= clock_->UnscaledDeltaTime();
}

void Haptics::SetEnabled(bool enabled) {
  // The stop must come before the flag changes, since StopContinuous() does nothing once disabled.
  if (!enabled) StopContinuous();
  enabled_ = enabled;
}

void Haptics::Play(HapticKind kind) {
  if (enabled_ && kind != HapticKind::None) backend_->Play(kind);
}

void Haptics::PlayContinuous(float intensity, float sharpness, float duration) {
  if (!enabled_) return;
  // A negative or NaN duration fails the comparison and becomes 0, which counts as not playing.
  continuousLeft_ = duration > 0.0f ? duration : 0.0f;
  backend_->PlayContinuous(Clamp01(intensity), Clamp01(sharpness), continuousLeft_);
}

void Haptics::StopContinuous() {
  if (!enabled_ || continuousLeft_ <= 0.0f) return;
  continuousLeft_ = 0.0f;
  backend_->StopContinuous();
}

}  // namespace engine
