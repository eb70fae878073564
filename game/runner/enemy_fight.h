// EnemyFight: a roadside enemy. It shows a model picked at random from its style's enemy
// models and, when the character runs into it, announces its style on a channel (the
// character's energy loss depends on it), falls when the character's attack lands, and is
// knocked away when its model is a ragdoll.
#pragma once

#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "game/runner/fighting_stylized_object.h"
#include "game/shared/event_channel.h"
#include "game/shared/shared_variable.h"

class EnemyFight : public FightingStylizedObject {
 public:
  static constexpr float PUNCH_HORIZONTAL = 80.0f;
  static constexpr float PUNCH_UP = 30.0f;

  engine::Ref<engine::GameObject> defaultModel;
  engine::Ref<SharedVariable<FightingStyle>> characterFightingStyle;
  engine::Ref<EventChannel<FightingStyle>> onEnemyFightEvent;

  void SetStyle(engine::Ref<FightingStyle> style) override;
  void OnTriggerEnter(engine::Collider& other, engine::Collider& self) override;

  engine::GameObject* Model() const { return model.Get(); }

  static void Reflect(engine::TypeBuilder<EnemyFight>& type);

 private:
  // Called by name when the character's attack lands.
  void SetAnimatorLose();
  // Seconds from contact until the character's attack lands.
  float FallDelay() const;

  // Stored with the enemy, so an enemy edited by the tools keeps the model built for it.
  engine::Ref<engine::GameObject> model;
};
