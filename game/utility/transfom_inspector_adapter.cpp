/*
 * Changes one transform for bound events, writing its position or rotation directly. Start settles
 * which transform that is and records where it stands in the world; the start-position operations
 * use that record until SetStartPosition replaces it. Every change of position ends in MoveTo or
 * MoveToLocal, so these two hold the check for a lost target, while the rotation operations each
 * make it themselves.
 */
#include "game/utility/transfom_inspector_adapter.h"

#include "engine/core/quat.h"
#include "engine/scene/type_builder.h"

namespace Verdane {

void TransfomInspectorAdapter::Start() {
  if (!target) target = GetTransform();
  // Read after the target is chosen, since the position comes from it. A value given to
  // SetStartPosition before this runs is overwritten here.
  _startPosition = target->Position();
}

// The operations below do nothing once the target has been destroyed (or before Start has
// picked one): an event bound to them may still fire.

void TransfomInspectorAdapter::ResetStartPosition() { MoveTo(_startPosition); }

// With a remembered position of (5, 0, 0) and an unturned, unscaled parent at world (3, 0, 0), the
// target ends at world (8, 0, 0).
void TransfomInspectorAdapter::ResetStartLocalPosition() { MoveToLocal(_startPosition); }

void TransfomInspectorAdapter::MoveTo(engine::Vec3 destination) {
  if (engine::Transform* t = target.Get()) t->SetPosition(destination);
}

void TransfomInspectorAdapter::MoveToLocal(engine::Vec3 destination) {
  if (engine::Transform* t = target.Get()) t->SetLocalPosition(destination);
}

void TransfomInspectorAdapter::ResetRotation() {
  if (engine::Transform* t = target.Get()) t->SetRotation(engine::Quat::Identity());
}

void TransfomInspectorAdapter::ResetLocalRotation() {
  if (engine::Transform* t = target.Get()) t->SetLocalRotation(engine::Quat::Identity());
}

// The angles replace the current rotation and do not add to it: calling twice with (0, 90, 0)
// leaves the target at 90 degrees, not 180.
void TransfomInspectorAdapter::RotateTo(engine::Vec3 rotation) {
  if (engine::Transform* t = target.Get()) t->SetRotation(engine::Quat::Euler(rotation));
}

void TransfomInspectorAdapter::RotateToLocal(engine::Vec3 rotation) {
  if (engine::Transform* t = target.Get()) t->SetLocalRotation(engine::Quat::Euler(rotation));
}

void TransfomInspectorAdapter::Reflect(engine::TypeBuilder<TransfomInspectorAdapter>& type) {
  type.Field("target", &TransfomInspectorAdapter::target)
      .Operation("SetStartPosition", &TransfomInspectorAdapter::SetStartPosition)
      .Operation("ResetStartPosition", &TransfomInspectorAdapter::ResetStartPosition)
      .Operation("ResetStartLocalPosition", &TransfomInspectorAdapter::ResetStartLocalPosition)
      .Operation("ResetPosition", &TransfomInspectorAdapter::ResetPosition)
      .Operation("ResetLocalPosition", &TransfomInspectorAdapter::ResetLocalPosition)
      .Operation("MoveTo", &TransfomInspectorAdapter::MoveTo)
      .Operation("MoveToLocal", &TransfomInspectorAdapter::MoveToLocal)
      .Operation("ResetRotation", &TransfomInspectorAdapter::ResetRotation)
      .Operation("ResetLocalRotation", &TransfomInspectorAdapter::ResetLocalRotation)
      .Operation("RotateTo", &TransfomInspectorAdapter::RotateTo)
      .Operation("RotateToLocal", &TransfomInspectorAdapter::RotateToLocal);
}

}  // namespace Verdane

ENGINE_REGISTER_AS(Verdane::TransfomInspectorAdapter, engine::Component, "TransfomInspectorAdapter")
