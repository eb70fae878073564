/*
 * Registers a plain value type, with no base class, whose one reflected field is the name.
 */
#include "game/utility/scene_field.h"

#include "engine/scene/type_builder.h"

namespace Verdane::Utility {

void SceneField::Reflect(engine::TypeBuilder<SceneField>& type) { type.Field("sceneName", &SceneField::sceneName); }

}  // namespace Verdane::Utility

ENGINE_REGISTER_AS(Verdane::Utility::SceneField, void, "SceneField")
