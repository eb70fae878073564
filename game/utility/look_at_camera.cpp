/*
 * Start stores the object's rotation, and LateUpdate then builds a new one each frame from the
 * direction to the main camera, the stored rotation if wanted, and the extra angles.
 */
#include "game/utility/look_at_camera.h"

#include "engine/camera/camera.h"
#include "engine/scene/transform.h"
#include "engine/scene/type_builder.h"
#include "game/utility/look_rotation.h"

namespace Verdane::Utility {

// This has to be read before the first LateUpdate replaces the rotation.
void LookAtCamera::Start() { _original = GetTransform().Rotation(); }

void LookAtCamera::LateUpdate() {
  // A zero hint is replaced even while there is no camera.
  FixZeroUp(worldUp);
  const engine::Camera* camera = engine::Camera::Main(GetScene());
  if (!camera) return;
  engine::Transform& t = GetTransform();
  std::optional<engine::Quat> look = LookRotationAt(t.Position(), camera->GetTransform().Position(), worldUp);
  // Without a direction the last rotation stays: turning it again would stack the extra
  // rotations frame after frame.
  if (!look) return;
  engine::Quat rotation = *look;
  if (KeepOriginalRotation) rotation = rotation * _original;
  // Multiplying on the right makes the extra angles turn about the object's already turned axes.
  t.SetRotation(rotation * engine::Quat::Euler(additionalRotation));
}

void LookAtCamera::Reflect(engine::TypeBuilder<LookAtCamera>& type) {
  type.Field("worldUp", &LookAtCamera::worldUp)
      .Field("KeepOriginalRotation", &LookAtCamera::KeepOriginalRotation)
      .Field("additionalRotation", &LookAtCamera::additionalRotation);
}

}  // namespace Verdane::Utility

ENGINE_REGISTER_AS(Verdane::Utility::LookAtCamera, engine::Component, "LookAtCamera")
