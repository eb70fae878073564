/*
 * Looks up the noise channel of the camera on its own object each time it is enabled, and answers
 * a shake with a two-step tween of that channel's gain. Both variants share ShakeGain and differ
 * only in peak and step length.
 */
#include "game/challenges/virtual_camera_shaker.h"

#include "engine/camera/virtual_camera.h"
#include "engine/scene/services.h"
#include "engine/scene/type_builder.h"
#include "engine/tween/tweens.h"

void VirtualCameraShaker::OnEnable() {
  engine::VirtualCamera* camera = GetComponent<engine::VirtualCamera>();
  perlin = camera ? camera->Noise() : nullptr;
  if (!perlin) SetEnabled(false);
}

void VirtualCameraShaker::Shake() { ShakeGain(shakeIntensity, shakeDuration * 0.5f); }

// With the default fields a full shake climbs to 1 in 0.25 seconds and a light one to 0.5 in
// 0.125, each taking as long again to fall.
void VirtualCameraShaker::ShakeLight() { ShakeGain(shakeIntensity * 0.5f, shakeDuration * 0.25f); }

void VirtualCameraShaker::ShakeGain(float peak, float stepDuration) {
  auto* tweens = GetServices().Find<engine::Tweens>();
  engine::CameraNoise* noise = perlin.Get();
  if (!tweens || !noise) return;
  // The noise is the sequence's target, so the sequence is dropped before its next write
  // once the noise is destroyed.
  engine::Ref<engine::CameraNoise> gain = noise;
  // The accessors do not test the reference; they rely on SetTarget below to end the sequence with
  // the noise.
  auto get = [gain] { return gain->amplitudeGain; };
  auto set = [gain](float value) { gain->SetAmplitudeGain(value); };
  tweens->CreateSequence()
      .Append(tweens->To(get, set, peak, stepDuration))
      .Append(tweens->To(get, set, 0.0f, stepDuration))
      .SetTarget(*noise);
}

void VirtualCameraShaker::Reflect(engine::TypeBuilder<VirtualCameraShaker>& type) {
  type.Field("shakeIntensity", &VirtualCameraShaker::shakeIntensity)
      .Field("shakeDuration", &VirtualCameraShaker::shakeDuration)
      .Operation("Shake", &VirtualCameraShaker::Shake)
      .Operation("ShakeLight", &VirtualCameraShaker::ShakeLight);
}

ENGINE_REGISTER(VirtualCameraShaker, engine::Component)
