#include "game/utility/lock_rotation.h"

#include "engine/scene/transform.h"
#include "engine/scene/type_builder.h"

namespace Verdane::Utility {

void LockRotation::Awake() { initialRotation = GetTransform().Rotation(); }

void LockRotation::Update() { GetTransform().SetRotation(initialRotation); }

// No designer fields: the rotation to hold is the one the object is created with.
void LockRotation::Reflect(engine::TypeBuilder<LockRotation>&) {}

}  // namespace Verdane::Utility

ENGINE_REGISTER_AS(Verdane::Utility::LockRotation, engine::Component, "LockRotation")
