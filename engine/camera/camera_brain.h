// CameraBrain: sits on a camera's object and shows the live virtual camera of highest
// priority (on a tie, the one that went live last). When that changes it blends from what it
// showed to the new camera over `defaultBlend` seconds; a first camera, or a blend of 0, cuts.
// A blend starts from a still picture of the old view, so a switch during a blend is smooth.
#pragma once

#include "engine/camera/virtual_camera.h"
#include "engine/core/live_list.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/tween/ease.h"

namespace engine {

class CameraBrain final : public Component {
 public:
  float defaultBlend = 2.0f;  // seconds
  Ease blendEase = Ease::InOutQuad;
  bool ignoreTimeScale = false;

  bool IsBlending() const { return blending_; }
  VirtualCamera* ActiveVirtualCamera() const { return active_.Get(); }

  // Picks and blends; places this object (and the fov of a Camera on it). The camera system
  // calls it once per frame after LateUpdate.
  void Advance(LiveList<VirtualCamera>& live, float dt);

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<CameraBrain>& type);

 private:
  Ref<VirtualCamera> active_;  // set with the first camera shown, never cleared after
  CameraState from_;
  CameraState output_;
  float blendElapsed_ = 0.0f;
  bool blending_ = false;
};

}  // namespace engine
