/*
 * A running phase becomes offsets: Wave samples three axes, and the offset methods scale them by
 * the per-axis amplitudes and the gain. Reading an offset leaves the phase alone, so both can be
 * read for one moment.
 */
#include "engine/camera/camera_noise.h"

#include "engine/core/portable_math.h"
#include "engine/scene/type_builder.h"

namespace engine {

// Two sines per axis at unrelated rates give a wobble that does not visibly repeat.
Vec3 CameraNoise::Wave(float phaseOffset) const {
  auto axis = [this, phaseOffset](float a, float b) {
    float p = phase_ * 2.0f * PI;
    // The weights add up to 1, so each axis stays within -1 to 1 and the amplitude is the furthest
    // reach at gain 1.
    return 0.6f * Sin(p + a + phaseOffset) + 0.4f * Sin(p * 2.31f + b + phaseOffset);
  };
  return {axis(0.0f, 1.7f), axis(2.1f, 4.4f), axis(4.2f, 0.9f)};
}

Vec3 CameraNoise::PositionOffset() const { return Vec3::Scale(Wave(0.0f), positionAmplitude) * amplitudeGain; }

Quat CameraNoise::RotationOffset() const {
  // The phase offset keeps rotation from moving in step with position.
  return Quat::Euler(Vec3::Scale(Wave(3.3f), rotationAmplitude) * amplitudeGain);
}

void CameraNoise::Reflect(TypeBuilder<CameraNoise>& type) {
  type.Field("amplitudeGain", &CameraNoise::amplitudeGain)
      .Field("frequencyGain", &CameraNoise::frequencyGain)
      .Field("positionAmplitude", &CameraNoise::positionAmplitude)
      .Field("rotationAmplitude", &CameraNoise::rotationAmplitude)
      .Field("frequency", &CameraNoise::frequency)
      .Operation("SetAmplitudeGain", &CameraNoise::SetAmplitudeGain)
      .Operation("SetFrequencyGain", &CameraNoise::SetFrequencyGain);
}

}  // namespace engine

ENGINE_REGISTER_AS(engine::CameraNoise, engine::Component, "CameraNoise")
