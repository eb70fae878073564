/*
 * Builds a model for the enemy's style and runs its one reaction to the player. SetStyle picks the
 * model; OnTriggerEnter later disables the colliders, schedules the fall, announces the style and
 * punches the ragdoll. The fall comes through a delayed call by name, so SetAnimatorLose has to
 * stay registered in Reflect under that name.
 */
#include "game/runner/enemy_fight.h"

#include "engine/anim/animator.h"
#include "engine/data/template.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene.h"
#include "engine/scene/type_builder.h"
#include "game/runner/ragdoller.h"
#include "game/utility/scene_utilities.h"

void EnemyFight::SetStyle(engine::Ref<FightingStyle> style) {
  // Done first, so the style is handed on even when there is no defaultModel and the method
  // returns early.
  FightingStylizedObject::SetStyle(style);
  engine::GameObject* fallback = defaultModel.Get();
  if (!fallback) return;
  if (engine::GameObject* old = model.Get()) GetScene().DestroyImmediate(*old);
  model = nullptr;
  const FightingStyle* s = style.Get();
  if (s) {
    const engine::Ref<engine::Template>* pick =
        Verdane::Utility::SceneUtilities::RandomElement(&s->fightData.template_, Rng());
    const engine::Template* look = pick ? pick->Get() : nullptr;
    if (look && look->IsValid()) model = look->Instantiate(GetScene(), &GetTransform());
  }
  fallback->SetActive(s == nullptr);
}

float EnemyFight::FallDelay() const {
  // A character without a style attacks with no style's timing to wait for: the enemy
  // falls at once.
  const FightingStyle* attacker = characterFightingStyle ? characterFightingStyle->GetValue().Get() : nullptr;
  // The same scaled hit time that Character::TriggerAnimatorAttack gives its hit effect, so fall
  // and hit effect share one delay.
  return attacker ? attacker->fightData.ScaledHitTime() : 0.0f;
}

void EnemyFight::OnTriggerEnter(engine::Collider& other, engine::Collider& /*self*/) {
  if (!other.CompareTag("Player")) return;
  // Every collider of the enemy's own object goes off, so it reacts once.
  GetGameObject().ForEachComponent<engine::Collider>([](engine::Collider& own) { own.SetEnabled(false); });
  Invoke("SetAnimatorLose", FallDelay());
  RaiseIfAssigned(onEnemyFightEvent, fightingStyle);
  if (Ragdoller* ragdoll = GetComponentInChildren<Ragdoller>()) {
    engine::Vec3 away = GetTransform().Position() - other.GetTransform().Position();
    // Flattened before normalising, so a height difference does not weaken the push. Offset (3, 0,
    // 4) becomes (0.6, 0, 0.8) and the punch (48, 30, 64).
    away.y = 0.0f;
    away = away.Normalized();
    ragdoll->GetPunch({away.x * PUNCH_HORIZONTAL, PUNCH_UP, away.z * PUNCH_HORIZONTAL});
  }
}

void EnemyFight::SetAnimatorLose() {
  engine::GameObject* shown = model.Get();
  // The delayed call also arrives for an enemy that has no built model, so there may be nothing to
  // animate.
  if (!shown) return;
  if (auto* animator = shown->GetComponent<engine::Animator>()) animator->SetTrigger("Fall");
}

void EnemyFight::Reflect(engine::TypeBuilder<EnemyFight>& type) {
  type.Field("defaultModel", &EnemyFight::defaultModel)
      .Field("model", &EnemyFight::model, engine::FIELD_HIDDEN)
      .Field("characterFightingStyle", &EnemyFight::characterFightingStyle)
      .Field("onEnemyFightEvent", &EnemyFight::onEnemyFightEvent)
      .PrivateOperation("SetAnimatorLose", &EnemyFight::SetAnimatorLose);
}

ENGINE_REGISTER(EnemyFight, FightingStylizedObject)
