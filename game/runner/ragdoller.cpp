/*
 * Collects the model's rigid bodies once and holds them kinematic, then hands them to physics on
 * request. Start and Enable both go through Collect, so either may come first.
 */
#include "game/runner/ragdoller.h"

#include "engine/scene/game_object.h"
#include "engine/scene/type_builder.h"

void Ragdoller::Collect() {
  if (collected) return;
  collected = true;
  animator = GetComponent<engine::Animator>();
  for (engine::Rigidbody* body : GetComponentsInChildren<engine::Rigidbody>()) {
    // Only the first Collect does this; a later Start cannot freeze a ragdoll that is already
    // enabled.
    body->SetIsKinematic(true);
    bodies.emplace_back(body);
  }
}

void Ragdoller::Start() { Collect(); }

void Ragdoller::Enable() {
  Collect();
  // The animator is switched off before the bodies are released, so it does not go on posing them.
  if (engine::Animator* a = animator.Get()) a->SetEnabled(false);
  for (const engine::Ref<engine::Rigidbody>& body : bodies) {
    if (!body) continue;
    body->SetIsKinematic(false);
    body->SetUseGravity(true);
  }
}

void Ragdoller::GetPunch(engine::Vec3 force) {
  // The bodies must stop being kinematic first, because a kinematic body does not respond to an
  // impulse.
  Enable();
  if (!bodies.empty() && bodies.front()) bodies.front()->AddForce(force, engine::ForceMode::Impulse);
}

void Ragdoller::Reflect(engine::TypeBuilder<Ragdoller>& type) {
  type.Operation("Enable", &Ragdoller::Enable).Operation("GetPunch", &Ragdoller::GetPunch);
}

ENGINE_REGISTER(Ragdoller, engine::Component)
