/*
 * Each Advance picks a virtual camera from the live list, steps the blend clock and writes the
 * result to this object's transform and to a Camera beside it. The result also stays in output_,
 * which the next switch copies as its starting picture. Enabling and disabling join and leave the
 * CameraSystem.
 */
#include "engine/camera/camera_brain.h"

#include "engine/camera/camera.h"
#include "engine/camera/camera_system.h"
#include "engine/frame/module_membership.h"
#include "engine/scene/transform.h"
#include "engine/scene/type_builder.h"

namespace engine {

void CameraBrain::Advance(LiveList<VirtualCamera>& live, float dt) {
  VirtualCamera* best = nullptr;
  live.ForEach([&best](VirtualCamera& v) {
    if (!best || v.priority >= best->priority) best = &v;
  });
  if (best && best != active_.Get()) {
    // Blends only from a picture already shown: the first camera is cut to.
    blending_ = !active_.IsUnset() && defaultBlend > 0.0f;
    from_ = output_;
    blendElapsed_ = 0.0f;
    active_ = best;
  } else if (blending_) {
    blendElapsed_ += dt;
    if (blendElapsed_ >= defaultBlend) blending_ = false;
  }
  // With no live camera the last active one stays shown while its reference resolves; after that
  // the transform keeps its last placement.
  VirtualCamera* shown = active_.Get();
  if (!shown) return;
  CameraState target = shown->State();
  // With defaultBlend 2 and 0.5 seconds elapsed, the ease is given 0.25.
  output_ = blending_ ? CameraState::Lerp(from_, target, Evaluate(blendEase, blendElapsed_ / defaultBlend)) : target;
  GetTransform().SetPositionAndRotation(output_.position, output_.rotation);
  if (Camera* camera = GetComponent<Camera>()) camera->fieldOfView = output_.fieldOfView;
}

void CameraBrain::OnEnable() { JoinModule<CameraSystem>(*this); }

void CameraBrain::OnDisable() { LeaveModule<CameraSystem>(*this); }

void CameraBrain::Reflect(TypeBuilder<CameraBrain>& type) {
  type.Field("defaultBlend", &CameraBrain::defaultBlend)
      .Field("blendEase", &CameraBrain::blendEase)
      .Field("ignoreTimeScale", &CameraBrain::ignoreTimeScale);
}

}  // namespace engine

ENGINE_REGISTER_AS(engine::CameraBrain, engine::Component, "CameraBrain")
