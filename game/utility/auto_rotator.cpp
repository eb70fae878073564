/*
 * Turns the object a little further on each Update, scaled by game time.
 */
#include "game/utility/auto_rotator.h"

#include "engine/core/quat.h"
#include "engine/scene/transform.h"
#include "engine/scene/type_builder.h"
#include "engine/time/game_clock.h"

namespace Verdane::Utility {

void AutoRotator::Update() {
  engine::Transform& t = GetTransform();
  // The step multiplies on the right, hence own axes; 90 degrees per second over 0.02 s adds 1.8.
  t.SetLocalRotation(t.LocalRotation() * engine::Quat::Euler(Speed * Time().DeltaTime()));
}

void AutoRotator::Reflect(engine::TypeBuilder<AutoRotator>& type) { type.Field("Speed", &AutoRotator::Speed); }

}  // namespace Verdane::Utility

ENGINE_REGISTER_AS(Verdane::Utility::AutoRotator, engine::Component, "AutoRotator")
