/*
 * A virtual camera is handled in two steps: UpdatePlacement moves the object and the noise clock,
 * then State reads the placement and adds the noise to a copy. The wobble is not written to the
 * transform, so it cannot pile up from frame to frame.
 */
#include "engine/camera/virtual_camera.h"

#include "engine/camera/camera_noise.h"
#include "engine/camera/camera_system.h"
#include "engine/frame/module_membership.h"
#include "engine/scene/transform.h"
#include "engine/scene/type_builder.h"

namespace engine {

CameraState CameraState::Lerp(const CameraState& a, const CameraState& b, float t) {
  return {Vec3::Lerp(a.position, b.position, t), Quat::Slerp(a.rotation, b.rotation, t),
          engine::Lerp(a.fieldOfView, b.fieldOfView, t)};
}

CameraNoise* VirtualCamera::Noise() const { return GetComponent<CameraNoise>(); }

void VirtualCamera::UpdatePlacement(float dt) {
  Transform& t = GetTransform();
  // The position is set before the look-at below, which aims from the new place.
  if (Transform* target = follow.Get()) t.SetPosition(target->Position() + followOffset);
  if (Transform* target = lookAt.Get()) {
    Vec3 direction = target->Position() - t.Position();
    // A target at the camera's own position gives no direction to look along, so the old rotation
    // stays.
    if (direction.SqrLength() > EPSILON * EPSILON) t.SetRotation(Quat::LookRotation(direction));
  }
  if (CameraNoise* noise = Noise(); noise && noise->IsActiveAndEnabled()) noise->Advance(dt);
}

CameraState VirtualCamera::State() const {
  const Transform& t = GetTransform();
  CameraState state{t.Position(), t.Rotation(), fieldOfView};
  if (CameraNoise* noise = Noise(); noise && noise->IsActiveAndEnabled()) {
    // The offset is turned into world axes by the rotation before its wobble, so this line must
    // precede the next.
    state.position += state.rotation * noise->PositionOffset();
    state.rotation = (state.rotation * noise->RotationOffset()).Normalized();
  }
  return state;
}

void VirtualCamera::OnEnable() { JoinModule<CameraSystem>(*this); }

void VirtualCamera::OnDisable() { LeaveModule<CameraSystem>(*this); }

void VirtualCamera::Reflect(TypeBuilder<VirtualCamera>& type) {
  type.Field("priority", &VirtualCamera::priority)
      .Field("follow", &VirtualCamera::follow)
      .Field("lookAt", &VirtualCamera::lookAt)
      .Field("followOffset", &VirtualCamera::followOffset)
      .Field("fieldOfView", &VirtualCamera::fieldOfView)
      .Operation("SetPriority", &VirtualCamera::SetPriority);
}

}  // namespace engine

ENGINE_REGISTER_AS(engine::VirtualCamera, engine::Component, "VirtualCamera")
