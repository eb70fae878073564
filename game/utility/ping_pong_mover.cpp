/*
 * Sets its object's height every frame from the global clock: time multiplied by speed is folded
 * into a wave between 0 and 1, shaped by the curve and scaled into an offset from the height
 * recorded in Awake.
 */
#include "game/utility/ping_pong_mover.h"

#include "engine/core/math_util.h"
#include "engine/core/random.h"
#include "engine/scene/transform.h"
#include "engine/scene/type_builder.h"
#include "engine/time/game_clock.h"

namespace Verdane::Utility {

void PingPongMover::Awake() {
  startPos = lastPos = GetTransform().Position();
  // The draw replaces whatever direction the designer set.
  if (randomReverse) isReverse = Rng().Value() > 0.5f;
}

void PingPongMover::Update() {
  float t = static_cast<float>(Time().TimeSinceStart()) * speed;
  // With a linear curve, speed 1 and magnitude 0.5, time 1.25 folds to 0.75 and gives an offset of
  // 0.375.
  float a = easeCurve.Evaluate(engine::PingPong(t, 1.0f));
  lastPos.y = isReverse ? startPos.y - a * magnitude : startPos.y + a * magnitude;
  GetTransform().SetPosition(lastPos);
}

void PingPongMover::Reflect(engine::TypeBuilder<PingPongMover>& type) {
  type.Field("speed", &PingPongMover::speed)
      .Field("magnitude", &PingPongMover::magnitude)
      .Field("isReverse", &PingPongMover::isReverse)
      .Field("randomReverse", &PingPongMover::randomReverse)
      .Field("easeCurve", &PingPongMover::easeCurve);
}

}  // namespace Verdane::Utility

ENGINE_REGISTER_AS(Verdane::Utility::PingPongMover, engine::Component, "PingPongMover")
