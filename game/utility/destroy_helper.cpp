/*
 * Both operations settle the target first, then hand it to the scene, directly or from a routine
 * that waits.
 */
#include "game/utility/destroy_helper.h"

#include "engine/scene/scene.h"
#include "engine/scene/type_builder.h"

namespace Verdane::Utility {

engine::GameObject& DestroyHelper::Target() {
  // The fallback is stored, so `target` names this object from then on.
  if (!target) target = GetGameObject();
  return *target;
}

void DestroyHelper::Destroy() { GetScene().Destroy(Target()); }

// The target is resolved before the wait, so changing `target` during the delay does not redirect
// it.
void DestroyHelper::DestroyDelayed(float delay) { StartRoutine(DestroyAfter(Target(), delay)); }

engine::Routine DestroyHelper::DestroyAfter(engine::Ref<engine::GameObject> doomed, float delay) {
  co_await engine::Seconds(delay);
  // The object may have gone during the wait.
  if (engine::GameObject* object = doomed.Get()) GetScene().Destroy(*object);
}

void DestroyHelper::Reflect(engine::TypeBuilder<DestroyHelper>& type) {
  type.Field("target", &DestroyHelper::target)
      .Operation("Destroy", &DestroyHelper::Destroy)
      .Operation("DestroyDelayed", &DestroyHelper::DestroyDelayed);
}

}  // namespace Verdane::Utility

ENGINE_REGISTER_AS(Verdane::Utility::DestroyHelper, engine::Component, "DestroyHelper")
