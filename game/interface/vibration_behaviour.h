// VibrationBehaviour: fires the phone's preset haptics while the player's haptics switch is
// on, and starts and stops a continuous haptic (which does not consult the switch). It turns
// the haptics facility's global enable on before its first frame; the player's switch works
// through `vibrationStatus` only.
#pragma once

#include "engine/platform/haptics.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/shared/shared_variable.h"

namespace Verdane::Managers {

class VibrationBehaviour : public engine::Component {
 public:
  // The haptics switch; a missing one reads as off.
  engine::Ref<SharedVariable<bool>> vibrationStatus;
  float loopInstensity = 0.2f;
  float loopSharpness = 0.75f;
  float loopDuration = 1.0f;  // seconds

  void Selection() { StartVibration(engine::HapticKind::Selection); }
  void Success() { StartVibration(engine::HapticKind::Success); }
  void Warning() { StartVibration(engine::HapticKind::Warning); }
  void Failure() { StartVibration(engine::HapticKind::Failure); }
  void Light() { StartVibration(engine::HapticKind::LightImpact); }
  void Medium() { StartVibration(engine::HapticKind::MediumImpact); }
  void Heavy() { StartVibration(engine::HapticKind::HeavyImpact); }
  void Rigid() { StartVibration(engine::HapticKind::RigidImpact); }
  void Soft() { StartVibration(engine::HapticKind::SoftImpact); }
  void Custom(engine::HapticKind kind) { StartVibration(kind); }

  void StartLoop();
  void CustomLoop(float intensity, float sharpness, float duration);
  void StopLoop();

  void Start() override;

  static void Reflect(engine::TypeBuilder<VibrationBehaviour>& type);

 protected:
  // Plays the preset and logs "Vibration <kind>" while the switch is on; nothing otherwise.
  void StartVibration(engine::HapticKind kind);

 private:
  engine::Haptics* HapticsFacility() const;
};

}  // namespace Verdane::Managers
