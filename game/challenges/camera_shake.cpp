/*
 * Restarts a position shake on the component's own transform through the tween service, and
 * registers its fields and the shake itself under the names that data uses.
 */
#include "game/challenges/camera_shake.h"

#include "engine/scene/services.h"
#include "engine/scene/transform.h"
#include "engine/scene/type_builder.h"
#include "engine/tween/tweens.h"

void CameraShake::Shake() {
  auto* tweens = GetServices().Find<engine::Tweens>();
  // Without a tween service the call does nothing and the transform stays as it is.
  if (!tweens) return;
  engine::Transform& t = GetTransform();
  tweens->Complete(t, false);
  tweens->ShakePosition(t, shakeDuration, shakeStrenght, vibrato, randomness, false, true).SetEase(shakeEase);
}

void CameraShake::Reflect(engine::TypeBuilder<CameraShake>& type) {
  type.Field("shakeDuration", &CameraShake::shakeDuration)
      .Field("shakeEase", &CameraShake::shakeEase)
      .Field("shakeStrenght", &CameraShake::shakeStrenght)
      .Field("vibrato", &CameraShake::vibrato)
      .Field("randomness", &CameraShake::randomness)
      .Operation("Shake", &CameraShake::Shake);
}

ENGINE_REGISTER(CameraShake, engine::Component)
