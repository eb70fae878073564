// UIScreenFromWorldTarget: pins its interface rectangle over a world point (a target plus an
// offset), as the main camera sees it, after everything else has moved this frame. The
// anchored position is the point's offset from the middle of the camera's pixel area, in
// canvas units, plus a fixed screen offset.
#pragma once

#include "engine/camera/camera.h"
#include "engine/core/vec3.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace Verdane::Utility {

class UIScreenFromWorldTarget : public engine::Component {
 public:
  engine::Ref<engine::Transform> target;
  engine::Vec3 worldOffset;
  engine::Vec3 screenOffset;  // canvas units; only x and y are used
  engine::Ref<engine::RectTransform> rect;
  engine::Ref<engine::Canvas> canvas;

  void Start() override;
  void LateUpdate() override;

  void SetTargetObject(engine::Ref<engine::GameObject> targetObject);
  void SetTargetTransform(engine::Ref<engine::Transform> targetTransform) { target = targetTransform; }

  static void Reflect(engine::TypeBuilder<UIScreenFromWorldTarget>& type);

 private:
  engine::Ref<engine::Camera> cam;
};

}  // namespace Verdane::Utility
