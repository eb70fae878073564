// VirtualCameraShaker: shakes a virtual camera by tweening the amplitude gain of its noise
// channel up to a peak and back to rest, in a full and a light variant that levels bind to
// channels. It sits on the virtual camera's object.
#pragma once

#include "engine/camera/camera_noise.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

class VirtualCameraShaker : public engine::Component {
 public:
  float shakeIntensity = 1.0f;  // peak amplitude gain of a full shake
  float shakeDuration = 0.5f;   // seconds, up and back down

  // Up to `shakeIntensity` over half of `shakeDuration`, then back to 0 over the other half.
  // A shake does not stop one already running: both write the gain until they end.
  void Shake();
  // Half the height and half the length of a full shake.
  void ShakeLight();

  // Without a virtual camera and its noise channel there is nothing to shake: the shaker
  // disables itself until it is enabled again.
  void OnEnable() override;

  static void Reflect(engine::TypeBuilder<VirtualCameraShaker>& type);

 private:
  void ShakeGain(float peak, float stepDuration);

  engine::Ref<engine::CameraNoise> perlin;
};
