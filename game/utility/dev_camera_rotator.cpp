/*
 * Adds a small turn each update, scaled by the frame's time so that the speed does not depend on
 * the frame rate.
 */
#include "game/utility/dev_camera_rotator.h"

#include "engine/core/quat.h"
#include "engine/scene/transform.h"
#include "engine/scene/type_builder.h"
#include "engine/time/game_clock.h"

namespace Verdane::Utility {

void DevCameraRotator::Update() {
  engine::Transform& t = GetTransform();
  // A frame of 0.02 s turns 2.4 degrees.
  t.SetRotation(t.Rotation() * engine::Quat::AngleAxis(DEGREES_PER_SECOND * Time().DeltaTime(), engine::Vec3::Up()));
}

void DevCameraRotator::Reflect(engine::TypeBuilder<DevCameraRotator>&) {}

}  // namespace Verdane::Utility

ENGINE_REGISTER_AS(Verdane::Utility::DevCameraRotator, engine::Component, "DevCameraRotator")
