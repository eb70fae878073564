#include "game/utility/range_gizmo.h"

#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/scene/type_builder.h"
#include "game/shared/value_ref_type.h"

namespace Verdane::Utility {

// Edit-mode scenes (the editor's) run no hooks, so only a playing scene gets here.
void RangeGizmo::Awake() { GetScene().Destroy(*this); }

void RangeGizmo::DrawGizmo(GizmoCanvas& canvas, bool /*selected*/) const {
  canvas.WireSphere(GetTransform().Position(), range.GetValue(), gizmoColor);
}

void RangeGizmo::Reflect(engine::TypeBuilder<RangeGizmo>& type) {
  type.Field("range", &RangeGizmo::range).Field("gizmoColor", &RangeGizmo::gizmoColor);
}

}  // namespace Verdane::Utility

ENGINE_REGISTER_AS(Verdane::Utility::RangeGizmo, engine::Component, "RangeGizmo")
