// FollowLastFrames: makes its object trail a target transform by one frame: each frame it
// takes the target's world placement of the frame before, turned by the rotation it had
// under its former parent. It removes its object once the target is gone.
#pragma once

#include "engine/core/quat.h"
#include "engine/core/vec3.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"

namespace Verdane::Utility {

class FollowLastFrames : public engine::Component {
 public:
  engine::Ref<engine::Transform> target;

  void Start() override;
  void Update() override;
  void LateUpdate() override;

  static void Reflect(engine::TypeBuilder<FollowLastFrames>& type);

 private:
  engine::Quat rotationOffset;
  engine::Vec3 lastFramePos;
  // All zero until the first record: no rotation at all, which marks "nothing recorded".
  engine::Quat lastFrameRot{0.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace Verdane::Utility
