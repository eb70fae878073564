/*
 * Converts the reference vertical angle to a horizontal one through the reference aspect, then
 * back to a vertical one through the camera's own aspect. This happens once, in Awake.
 */
#include "game/utility/camera_auto_fov.h"

#include "engine/camera/camera.h"
#include "engine/core/math_util.h"
#include "engine/core/portable_math.h"
#include "engine/scene/type_builder.h"

namespace Verdane::Utility {

void CameraAutoFOV::Awake() {
  // A scene without a main camera has no field of view to fit.
  engine::Camera* camera = engine::Camera::Main(GetScene());
  if (!camera) return;
  float halfVertical = referenceVerticalFOV * 0.5f * engine::DEG_TO_RAD;
  float halfHorizontal = engine::Atan(engine::Tan(halfVertical) * referenceAspectRatio);
  // Tangents scale with extent, angles do not. With the defaults, tan 30° * 0.5625 is about 0.325;
  // a camera of aspect 0.5 gives 0.65, so about 66° vertical.
  camera->SetFieldOfView(2.0f * engine::Atan(engine::Tan(halfHorizontal) / camera->Aspect()) * engine::RAD_TO_DEG);
}

void CameraAutoFOV::Reflect(engine::TypeBuilder<CameraAutoFOV>& type) {
  type.Field("referenceVerticalFOV", &CameraAutoFOV::referenceVerticalFOV)
      .Field("referenceAspectRatio", &CameraAutoFOV::referenceAspectRatio);
}

}  // namespace Verdane::Utility

ENGINE_REGISTER_AS(Verdane::Utility::CameraAutoFOV, engine::Component, "CameraAutoFOV")
