// CameraShake: shakes its object's local position with the tweens' position shake, on a
// call that levels bind to a channel. A shake asked for while one runs completes the
// running one first, so the shakes never drift the object from where it rests.
#pragma once

#include "engine/core/vec3.h"
#include "engine/scene/component.h"
#include "engine/tween/ease.h"

class CameraShake : public engine::Component {
 public:
  float shakeDuration = 0.0f;  // seconds
  engine::Ease shakeEase = engine::Ease::Linear;
  engine::Vec3 shakeStrenght;  // per axis
  int vibrato = 0;             // moves per second
  float randomness = 0.0f;     // degrees each move may turn from the one before

  // Completes every tween of this transform without its callbacks, then starts the shake:
  // no snapping, fading out towards its end.
  void Shake();

  static void Reflect(engine::TypeBuilder<CameraShake>& type);
};
