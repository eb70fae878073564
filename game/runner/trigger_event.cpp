/*
 * Invokes the bound operations when a collider with the chosen tag enters.
 */
#include "game/runner/trigger_event.h"

#include "engine/physics/collider.h"
#include "engine/scene/type_builder.h"
#include "game/shared/designer_event_type.h"

void TriggerEvent::OnTriggerEnter(engine::Collider& other, engine::Collider& /*self*/) {
  if (!other.CompareTag(tag) || (once && fired)) return;
  // Set before invoking, so with `once` an entry caused by the operations themselves is already
  // ignored.
  fired = true;
  onEnter.Invoke();
}

void TriggerEvent::Reflect(engine::TypeBuilder<TriggerEvent>& type) {
  type.Field("tag", &TriggerEvent::tag).Field("once", &TriggerEvent::once).Field("onEnter", &TriggerEvent::onEnter);
}

ENGINE_REGISTER(TriggerEvent, engine::Component)
