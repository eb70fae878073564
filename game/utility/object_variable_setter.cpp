/*
 * Writes the owning object into the bound shared variable from the enable hook, and does nothing
 * when no variable is bound.
 */
#include "game/utility/object_variable_setter.h"

#include "engine/scene/type_builder.h"

namespace Verdane::Utility {

// No disable hook undoes this, so the variable keeps the object after the component is disabled.
void ObjectVariableSetter::OnEnable() {
  if (SharedVariable<engine::GameObject>* variable = objectVariable.Get()) variable->SetValue(GetGameObject());
}

void ObjectVariableSetter::Reflect(engine::TypeBuilder<ObjectVariableSetter>& type) {
  type.Field("objectVariable", &ObjectVariableSetter::objectVariable);
}

}  // namespace Verdane::Utility

ENGINE_REGISTER_AS(Verdane::Utility::ObjectVariableSetter, engine::Component, "ObjectVariableSetter")
