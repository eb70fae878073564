// VelocityLimiter: caps the speed of a rigid body at every physics step. The cap can be
// overridden until changed again, or for a while in real time (a slow-motion moment does
// not stretch it), after which the initial limit comes back.
#pragma once

#include "engine/physics/rigidbody.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace Verdane::Utility {

class VelocityLimiter : public engine::Component {
 public:
  float maxVelocity = 100.0f;  // units per second

  void Awake() override;
  void FixedUpdate() override;
  void OnValidate() override;

  // Two arguments, so code calls it; designers bind the one-argument operations.
  void TemporarilyOverrideMaxVelocity(float newMax, float duration);
  // Stays until changed again; a running temporary override still restores the initial
  // limit when it ends.
  void OverrideMaxVelocity(float newMax) { currMaxVelocity = newMax; }
  void RestoreInitialLimit() { currMaxVelocity = initialSpeedLimit; }

  static void Reflect(engine::TypeBuilder<VelocityLimiter>& type);

 private:
  engine::Routine RestoreAfter(float duration);

  engine::Ref<engine::Rigidbody> physicsBody;
  float currMaxVelocity = 0.0f;
  float initialSpeedLimit = 0.0f;
  engine::RoutineHandle tempVelocityCoroutine;
};

}  // namespace Verdane::Utility
