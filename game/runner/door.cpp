/*
 * Shows a style on the door and reports the player's pass through it. SetStyle changes only what
 * is shown, while OnTriggerEnter sends the inherited fightingStyle, whatever SetStyle was last
 * given. The door does not touch the character: it raises an event and plays its own effect.
 */
#include "game/runner/door.h"

#include "engine/data/template.h"
#include "engine/particles/particle_effect.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/scene.h"
#include "engine/scene/type_builder.h"

void Door::SetStyle(engine::Ref<FightingStyle> style) {
  engine::GameObject* fallback = defaultModel.Get();
  if (!fallback) return;
  if (engine::GameObject* old = model.Get()) GetScene().DestroyImmediate(*old);
  // Cleared because the branches below may build nothing, and a stale reference would otherwise
  // survive.
  model = nullptr;
  const FightingStyle* s = style.Get();
  if (!s) {
    fallback->SetActive(true);
    return;
  }
  fallback->SetActive(false);
  const engine::Template* look = s->doorData.template_.Get();
  if (look && look->IsValid()) model = look->Instantiate(GetScene(), &GetTransform());
}

void Door::OnTriggerEnter(engine::Collider& other, engine::Collider& self) {
  if (!self.IsTrigger() || !other.CompareTag(playerTag)) return;
  engine::PhysicsWorld* physics = GetServices().Find<engine::PhysicsWorld>();
  if (!physics) return;
  // Of two doors side by side whose volumes the character touches at once, only the one
  // it is heading into counts.
  const engine::Transform& mover = other.GetTransform();
  engine::RaycastHit hit;
  if (!physics->Raycast(mover.Position(), mover.Forward(), hit)) return;
  // Compared by transform, so the collider that the ray meets must sit on the door's own object; a
  // hit on a child or on the neighbouring door ends the pass.
  if (!hit.collider || &hit.collider->GetTransform() != &GetTransform()) return;
  RaiseIfAssigned(onFightingStyleChangeEvent, fightingStyle);
  if (auto* effect = GetComponentInChildren<engine::ParticleEffect>()) effect->Play(true);
}

void Door::Reflect(engine::TypeBuilder<Door>& type) {
  type.Field("onFightingStyleChangeEvent", &Door::onFightingStyleChangeEvent)
      .Field("defaultModel", &Door::defaultModel)
      .Field("playerTag", &Door::playerTag)
      .Field("model", &Door::model, engine::FIELD_HIDDEN);
}

ENGINE_REGISTER(Door, FightingStylizedObject)
