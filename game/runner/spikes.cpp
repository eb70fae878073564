/*
 * Moves the object along its local y between 0 (up) and -height (sunk).
 */
#include "game/runner/spikes.h"

#include "engine/core/math_util.h"
#include "engine/scene/transform.h"
#include "engine/scene/type_builder.h"
#include "engine/time/game_clock.h"
#include "game/runner/math_utility.h"

void Spikes::Update() {
  time += speed * Time().DeltaTime();
  float v = engine::PingPong(time + 2.0f * startPosition, 2.0f);
  // Subtracting 0.5 and clamping makes a pause at both ends: v up to 0.5 gives 0, v from 1.5 gives
  // 1, and v = 1 gives 0.5 before smoothing.
  float a = MathUtility::SmootherStep(engine::Clamp01(v - 0.5f));
  engine::Transform& t = GetTransform();
  engine::Vec3 p = t.LocalPosition();
  t.SetLocalPosition({p.x, -(a * height), p.z});
}

void Spikes::Reflect(engine::TypeBuilder<Spikes>& type) {
  type.Field("height", &Spikes::height)
      .Field("speed", &Spikes::speed)
      .Field("startPosition", &Spikes::startPosition)
      .Field("time", &Spikes::time);
}

ENGINE_REGISTER(Spikes, engine::Component)
