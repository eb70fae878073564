/*
 * Draws the referenced collider's box on the canvas, reading its placement, centre and size on
 * each call, so the picture follows changes to the collider.
 */
#include "game/utility/box_collider_gizmo.h"

#include "engine/scene/transform.h"
#include "engine/scene/type_builder.h"

namespace Verdane::Utility {

void BoxColliderGizmo::DrawGizmo(GizmoCanvas& canvas, bool selected) const {
  const engine::BoxCollider* box = boxCollider.Get();
  if (!box || (OnSelectedOnly && !selected)) return;
  // Centre and size stay in the collider's local space; the matrix carries them into the world.
  canvas.SolidBox(box->GetTransform().LocalToWorldMatrix(), box->Center(), box->Size(), color);
}

void BoxColliderGizmo::Reflect(engine::TypeBuilder<BoxColliderGizmo>& type) {
  type.Field("boxCollider", &BoxColliderGizmo::boxCollider)
      .Field("color", &BoxColliderGizmo::color)
      .Field("OnSelectedOnly", &BoxColliderGizmo::OnSelectedOnly);
}

}  // namespace Verdane::Utility

ENGINE_REGISTER_AS(Verdane::Utility::BoxColliderGizmo, engine::Component, "BoxColliderGizmo")
