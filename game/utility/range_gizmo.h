// RangeGizmo: shows a range (a trigger distance, a reach) around its object in the editor.
// It belongs to the editor only: in a scene that plays it removes itself as it is created.
#pragma once

#include "engine/core/rgba.h"
#include "engine/scene/component.h"
#include "game/shared/value_ref.h"
#include "game/utility/gizmo_canvas.h"

namespace Verdane::Utility {

class RangeGizmo : public engine::Component, public Gizmo {
 public:
  ValueRef<float> range;
  engine::Rgba gizmoColor;

  void Awake() override;
  // The range as a sphere about the object.
  void DrawGizmo(GizmoCanvas& canvas, bool selected) const override;

  static void Reflect(engine::TypeBuilder<RangeGizmo>& type);
};

}  // namespace Verdane::Utility
