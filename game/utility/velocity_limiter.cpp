/*
 * Compares a body's speed with the current cap at each physics step and scales the velocity down
 * when it is higher. Awake sets both the cap and the limit that a restore returns to, so it has to
 * run before any override.
 */
#include "game/utility/velocity_limiter.h"

#include "engine/scene/type_builder.h"

namespace Verdane::Utility {

void VelocityLimiter::Awake() { currMaxVelocity = initialSpeedLimit = maxVelocity; }

void VelocityLimiter::FixedUpdate() {
  engine::Rigidbody* body = physicsBody.Get();
  if (!body) return;
  engine::Vec3 velocity = body->Velocity();
  float speed = velocity.Length();
  // Scaling keeps the direction: (60, 80, 0) has speed 100, and a cap of 50 turns it into (30, 40,
  // 0).
  if (speed > currMaxVelocity) body->SetVelocity(velocity * (currMaxVelocity / speed));
}

void VelocityLimiter::OnValidate() {
  if (physicsBody.IsUnset()) physicsBody = GetComponent<engine::Rigidbody>();
}

void VelocityLimiter::TemporarilyOverrideMaxVelocity(float newMax, float duration) {
  currMaxVelocity = newMax;
  // Ends the timer of an earlier override, which would otherwise restore the initial limit partway
  // through this one.
  StopRoutine(tempVelocityCoroutine);
  tempVelocityCoroutine = StartRoutine(RestoreAfter(duration));
}

engine::Routine VelocityLimiter::RestoreAfter(float duration) {
  co_await engine::RealSeconds(duration);
  RestoreInitialLimit();
}

void VelocityLimiter::Reflect(engine::TypeBuilder<VelocityLimiter>& type) {
  type.Field("maxVelocity", &VelocityLimiter::maxVelocity)
      .Field("physicsBody", &VelocityLimiter::physicsBody)
      .Operation("OverrideMaxVelocity", &VelocityLimiter::OverrideMaxVelocity)
      .Operation("RestoreInitialLimit", &VelocityLimiter::RestoreInitialLimit);
}

}  // namespace Verdane::Utility

ENGINE_REGISTER_AS(Verdane::Utility::VelocityLimiter, engine::Component, "VelocityLimiter")
