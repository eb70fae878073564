#include "game/utility/simple_gizmo.h"

#include "engine/data/type_builder.h"

namespace Verdane::Utility {

void SimpleGizmo::Reflect(engine::TypeBuilder<SimpleGizmo>& type) {
  type.Field("color", &SimpleGizmo::color).Field("size", &SimpleGizmo::size);
}

}  // namespace Verdane::Utility

ENGINE_REGISTER_AS(Verdane::Utility::SimpleGizmo, engine::Component, "SimpleGizmo")
