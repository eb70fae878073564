/*
 * Sends every preset haptic through StartVibration, which reads the shared switch at the moment of
 * the call, so a change of the switch counts from the next preset on. The loop calls pass
 * intensity, sharpness and duration straight to the haptics facility. The facility is looked up
 * anew for each call, and where none is found the haptic is dropped without an error.
 */
#include "game/interface/vibration_behaviour.h"

#include <string>

#include "engine/core/log.h"
#include "engine/scene/services.h"
#include "engine/scene/type_builder.h"

namespace Verdane::Managers {

engine::Haptics* VibrationBehaviour::HapticsFacility() const { return GetServices().Find<engine::Haptics>(); }

void VibrationBehaviour::Start() {
  if (engine::Haptics* haptics = HapticsFacility()) haptics->SetEnabled(true);
}

void VibrationBehaviour::StartVibration(engine::HapticKind kind) {
  if (!vibrationStatus || !vibrationStatus->GetValue()) return;
  if (engine::Haptics* haptics = HapticsFacility()) haptics->Play(kind);
  // The line is logged even when no haptics facility was found, so it shows that a preset was
  // asked for, not that the phone vibrated. Testing the log level first avoids building the string
  // when it would not be shown.
  if (engine::Log::Shows(engine::LogLevel::Info)) {
    engine::Log::Info(std::string("Vibration ") + engine::HapticKindName(kind));
  }
}

// The fields are read at each call; with their defaults this is CustomLoop(0.2, 0.75, 1.0).
void VibrationBehaviour::StartLoop() { CustomLoop(loopInstensity, loopSharpness, loopDuration); }

void VibrationBehaviour::CustomLoop(float intensity, float sharpness, float duration) {
  if (engine::Haptics* haptics = HapticsFacility()) haptics->PlayContinuous(intensity, sharpness, duration);
}

void VibrationBehaviour::StopLoop() {
  if (engine::Haptics* haptics = HapticsFacility()) haptics->StopContinuous();
}

void VibrationBehaviour::Reflect(engine::TypeBuilder<VibrationBehaviour>& type) {
  type.Field("vibrationStatus", &VibrationBehaviour::vibrationStatus)
      .Field("loopInstensity", &VibrationBehaviour::loopInstensity)
      .Field("loopSharpness", &VibrationBehaviour::loopSharpness)
      .Field("loopDuration", &VibrationBehaviour::loopDuration)
      .Operation("Selection", &VibrationBehaviour::Selection)
      .Operation("Success", &VibrationBehaviour::Success)
      .Operation("Warning", &VibrationBehaviour::Warning)
      .Operation("Failure", &VibrationBehaviour::Failure)
      .Operation("Light", &VibrationBehaviour::Light)
      .Operation("Medium", &VibrationBehaviour::Medium)
      .Operation("Heavy", &VibrationBehaviour::Heavy)
      .Operation("Rigid", &VibrationBehaviour::Rigid)
      .Operation("Soft", &VibrationBehaviour::Soft)
      .Operation("Custom", &VibrationBehaviour::Custom)
      .Operation("StartLoop", &VibrationBehaviour::StartLoop)
      .Operation("StopLoop", &VibrationBehaviour::StopLoop);
}

}  // namespace Verdane::Managers

ENGINE_REGISTER_AS(Verdane::Managers::VibrationBehaviour, engine::Component, "VibrationBehaviour")
