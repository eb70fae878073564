// BoxColliderGizmo: marks a box collider to be drawn as a solid box in `color` in the editor,
// always or only while selected (invisible trigger volumes). Nothing happens while the game runs.
#pragma once

#include "engine/core/rgba.h"
#include "engine/physics/box_collider.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/utility/gizmo_canvas.h"

namespace Verdane::Utility {

class BoxColliderGizmo : public engine::Component, public Gizmo {
 public:
  engine::Ref<engine::BoxCollider> boxCollider;
  engine::Rgba color;
  bool OnSelectedOnly = false;

  void DrawGizmo(GizmoCanvas& canvas, bool selected) const override;

  static void Reflect(engine::TypeBuilder<BoxColliderGizmo>& type);
};

}  // namespace Verdane::Utility
