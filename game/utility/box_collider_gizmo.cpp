#include "game/utility/box_collider_gizmo.h"

#include "engine/data/type_builder.h"

namespace Verdane::Utility {

void BoxColliderGizmo::Reflect(engine::TypeBuilder<BoxColliderGizmo>& type) {
  type.Field("boxCollider", &BoxColliderGizmo::boxCollider)
      .Field("color", &BoxColliderGizmo::color)
      .Field("OnSelectedOnly", &BoxColliderGizmo::OnSelectedOnly);
}

}  // namespace Verdane::Utility

ENGINE_REGISTER_AS(Verdane::Utility::BoxColliderGizmo, engine::Component, "BoxColliderGizmo")
