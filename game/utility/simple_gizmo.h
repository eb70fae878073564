// SimpleGizmo: marks its object to be drawn in the editor as a solid box of `size` in `color`,
// centred on it in its own space (spawn points, empty anchors). Nothing happens while the
// game runs.
#pragma once

#include "engine/core/rgba.h"
#include "engine/core/vec3.h"
#include "engine/scene/component.h"
#include "game/utility/gizmo_canvas.h"

namespace Verdane::Utility {

class SimpleGizmo : public engine::Component, public Gizmo {
 public:
  engine::Rgba color;
  engine::Vec3 size = engine::Vec3::One();

  void DrawGizmo(GizmoCanvas& canvas, bool selected) const override;

  static void Reflect(engine::TypeBuilder<SimpleGizmo>& type);
};

}  // namespace Verdane::Utility
