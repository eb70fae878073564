// CameraNoise: the noise channel of a virtual camera: a smooth wobble of its position and
// rotation, scaled by an amplitude gain (what shakes tween) and sped up by a frequency gain.
// It sits on the virtual camera's object; a camera without one does not wobble.
#pragma once

#include "engine/core/quat.h"
#include "engine/core/vec3.h"
#include "engine/scene/component.h"

namespace engine {

class CameraNoise final : public Component {
 public:
  float amplitudeGain = 1.0f;
  float frequencyGain = 1.0f;
  // The profile: how far each axis wobbles at gain 1 (scene units, degrees), and how often.
  Vec3 positionAmplitude{0.1f, 0.1f, 0.0f};
  Vec3 rotationAmplitude{1.0f, 1.0f, 0.5f};
  float frequency = 1.0f;  // wobbles per second at frequency gain 1

  void SetAmplitudeGain(float gain) { amplitudeGain = gain; }
  void SetFrequencyGain(float gain) { frequencyGain = gain; }

  // Moves the noise's own clock on; the frequency gain speeds it without a jump in phase.
  void Advance(float dt) { phase_ += dt * frequency * frequencyGain; }
  // The wobble at the present phase, in the camera's own frame.
  Vec3 PositionOffset() const;
  Quat RotationOffset() const;

  static void Reflect(TypeBuilder<CameraNoise>& type);

 private:
  Vec3 Wave(float phaseOffset) const;
  float phase_ = 0.0f;
};

}  // namespace engine
