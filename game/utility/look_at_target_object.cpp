/*
 * Each frame reads the target, works out the rotation towards it from the two positions, and sets
 * it with the post rotation added.
 */
#include "game/utility/look_at_target_object.h"

#include "engine/scene/transform.h"
#include "engine/scene/type_builder.h"
#include "game/shared/value_ref_type.h"
#include "game/utility/look_rotation.h"

namespace Verdane::Utility {

void LookAtTargetObject::LateUpdate() {
  // Reading the reference every frame lets a target that is filled in or changed later take effect
  // at the next LateUpdate.
  const engine::GameObject* object = target.GetValue().Get();
  if (!object) return;
  FixZeroUp(worldUp);
  engine::Transform& t = GetTransform();
  std::optional<engine::Quat> look = LookRotationAt(t.Position(), object->GetTransform().Position(), worldUp);
  // Without a direction the last rotation stays, rather than the post rotation stacking up.
  if (!look) return;
  // A post rotation of (0, 180, 0) turns the object's back to the target.
  t.SetRotation(*look * engine::Quat::Euler(postRotation));
}

void LookAtTargetObject::Reflect(engine::TypeBuilder<LookAtTargetObject>& type) {
  type.Field("target", &LookAtTargetObject::target)
      .Field("worldUp", &LookAtTargetObject::worldUp)
      .Field("postRotation", &LookAtTargetObject::postRotation);
}

}  // namespace Verdane::Utility

ENGINE_REGISTER_AS(Verdane::Utility::LookAtTargetObject, engine::Component, "LookAtTargetObject")
