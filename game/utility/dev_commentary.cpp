/*
 * Makes the note's text available to scene data under its field name, and adds no behaviour to the
 * object.
 */
#include "game/utility/dev_commentary.h"

#include "engine/scene/type_builder.h"

namespace Verdane::Utility {

void DevCommentary::Reflect(engine::TypeBuilder<DevCommentary>& type) {
  type.Field("commentaryText", &DevCommentary::commentaryText);
}

}  // namespace Verdane::Utility

ENGINE_REGISTER_AS(Verdane::Utility::DevCommentary, engine::Component, "DevCommentary")
