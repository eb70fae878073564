/*
 * Registers SelectParent with the engine as a component whose one designer-set field is the object
 * to select instead.
 */
#include "game/utility/select_parent.h"

#include "engine/scene/type_builder.h"

namespace Verdane::Utility {

void SelectParent::Reflect(engine::TypeBuilder<SelectParent>& type) {
  type.Field("targetSelection", &SelectParent::targetSelection);
}

}  // namespace Verdane::Utility

ENGINE_REGISTER_AS(Verdane::Utility::SelectParent, engine::Component, "SelectParent")
