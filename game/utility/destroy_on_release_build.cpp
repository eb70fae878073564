/*
 * Asks the scene to destroy the object from Awake unless this is a debug build, where the
 * component leaves it alone and has nothing to configure.
 */
#include "game/utility/destroy_on_release_build.h"

#include "engine/platform/build_info.h"
#include "engine/scene/scene.h"
#include "engine/scene/type_builder.h"

namespace Verdane::Utility {

void DestroyOnReleaseBuild::Awake() {
  if (!engine::IsDebugBuild()) GetScene().Destroy(GetGameObject());
}

void DestroyOnReleaseBuild::Reflect(engine::TypeBuilder<DestroyOnReleaseBuild>&) {}

}  // namespace Verdane::Utility

ENGINE_REGISTER_AS(Verdane::Utility::DestroyOnReleaseBuild, engine::Component, "DestroyOnReleaseBuild")
