// GizmoCanvas and Gizmo: how the editor-only aids draw themselves. A tool that shows a level
// to designers implements the canvas and asks each component that is a Gizmo to draw on it;
// the game itself never draws them, and the engine does not know of either.
#pragma once

#include "engine/core/mat4.h"
#include "engine/core/rgba.h"
#include "engine/core/vec3.h"

namespace Verdane::Utility {

class GizmoCanvas {
 public:
  virtual ~GizmoCanvas() = default;
  // A solid box of `size` about `centre`, both in the space that `localToWorld` places.
  virtual void SolidBox(const engine::Mat4& localToWorld, engine::Vec3 centre, engine::Vec3 size, engine::Rgba colour) = 0;
  // The outline of a sphere about a world point.
  virtual void WireSphere(engine::Vec3 centre, float radius, engine::Rgba colour) = 0;
};

class Gizmo {
 public:
  virtual ~Gizmo() = default;
  // `selected`: whether the designer has the gizmo's object selected.
  virtual void DrawGizmo(GizmoCanvas& canvas, bool selected) const = 0;
};

}  // namespace Verdane::Utility
