#include "game/utility/follow_last_frames.h"

#include "engine/scene/scene.h"
#include "engine/scene/type_builder.h"

namespace Verdane::Utility {

void FollowLastFrames::Start() {
  if (!target) {
    SetEnabled(false);
    return;
  }
  engine::Transform& t = GetTransform();
  rotationOffset = t.LocalRotation();
  t.SetParent(nullptr, true);
}

void FollowLastFrames::Update() {
  // Before the first record the object stays where it is: placing it from the zero start
  // values would put it at the origin with a rotation that is no rotation.
  if (lastFrameRot == engine::Quat{0.0f, 0.0f, 0.0f, 0.0f}) return;
  GetTransform().SetPositionAndRotation(lastFramePos, lastFrameRot * rotationOffset);
}

void FollowLastFrames::LateUpdate() {
  const engine::Transform* followed = target.Get();
  if (!followed) {
    GetScene().Destroy(GetGameObject());
    return;
  }
  lastFramePos = followed->Position();
  lastFrameRot = followed->Rotation();
}

void FollowLastFrames::Reflect(engine::TypeBuilder<FollowLastFrames>& type) {
  type.Field("target", &FollowLastFrames::target);
}

}  // namespace Verdane::Utility

ENGINE_REGISTER_AS(Verdane::Utility::FollowLastFrames, engine::Component, "FollowLastFrames")
