/*
 * Draws the component's box and registers its two designer fields.
 */
#include "game/utility/simple_gizmo.h"

#include "engine/scene/transform.h"
#include "engine/scene/type_builder.h"

namespace Verdane::Utility {

void SimpleGizmo::DrawGizmo(GizmoCanvas& canvas, bool /*selected*/) const {
  // The object's matrix places the box, so it turns and scales with the object as well as moving
  // with it.
  canvas.SolidBox(GetTransform().LocalToWorldMatrix(), engine::Vec3::Zero(), size, color);
}

void SimpleGizmo::Reflect(engine::TypeBuilder<SimpleGizmo>& type) {
  type.Field("color", &SimpleGizmo::color).Field("size", &SimpleGizmo::size);
}

}  // namespace Verdane::Utility

ENGINE_REGISTER_AS(Verdane::Utility::SimpleGizmo, engine::Component, "SimpleGizmo")
