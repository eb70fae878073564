/*
 * Moves an object along a sine wave around the local height it had on waking, taking the phase
 * from the game clock rather than from a timer of its own.
 */
#include "game/runner/floating_object.h"

#include "engine/core/math_util.h"
#include "engine/core/portable_math.h"
#include "engine/scene/transform.h"
#include "engine/scene/type_builder.h"
#include "engine/time/game_clock.h"

void FloatingObject::Awake() {
  startY = GetTransform().LocalPosition().y;
  SetEnabled(false);  // until a camera sees it
}

void FloatingObject::Update() {
  auto now = static_cast<float>(Time().TimeSinceStart());
  engine::Transform& t = GetTransform();
  engine::Vec3 p = t.LocalPosition();
  // Computed from startY, not from the current height, so errors do not build up. With amplitude
  // and frequency 1, the object is 1 above startY at 0.25 seconds.
  t.SetLocalPosition({p.x, startY + amplitude * engine::Sin(2.0f * engine::PI * frequency * now), p.z});
}

void FloatingObject::Reflect(engine::TypeBuilder<FloatingObject>& type) {
  type.Field("amplitude", &FloatingObject::amplitude).Field("frequency", &FloatingObject::frequency);
}

ENGINE_REGISTER(FloatingObject, engine::Component)
