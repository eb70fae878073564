// Character: the player character's game state: its energy, its drink counter and its
// fighting style, with the model that shows the style and the animation parameters the
// rest of the game triggers. It notices drinks and obstacles through its own trigger
// volume; doors, enemies, challenges and the score section reach it through its operations,
// bound to their channels in the level.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/name_hash.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/runner/effects_player.h"
#include "game/runner/energy_data.h"
#include "game/runner/fighting_style.h"
#include "game/shared/event_channel.h"
#include "game/shared/shared_constant.h"
#include "game/shared/shared_variable.h"

class Character : public engine::Component {
 public:
  engine::Ref<SharedVariable<float>> energy;
  engine::Ref<SharedConstant<EnergyData>> energyData;
  engine::Ref<EventChannel<>> onObstacleHitEvent;
  engine::Ref<EventChannel<>> onDrinkCollectEvent;
  engine::Ref<EventChannel<>> onEnergyDepleatedEvent;
  engine::Ref<SharedVariable<FightingStyle>> fightingStyle;  // none at level start
  engine::Ref<SharedVariable<float>> animatorSpeed;          // copied into "Speed" each frame
  engine::Ref<engine::Animator> defaultModel;                // shown while there is no style

  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other, engine::Collider& self) override;

  void GainEnergy(float amount);
  void LoseEnergy(float amount);
  void PickDrink();
  void LoseEnergyFromEnemy(engine::Ref<FightingStyle> otherStyle);
  void LoseEnergyFromObstacle();
  // The door channel's operation: a switch with the transformation effect.
  void SetFightingStyle(engine::Ref<FightingStyle> style);
  // `force` rebuilds the model even for the current style, without the transformation effect.
  void SetFightingStyle(engine::Ref<FightingStyle> style, bool force);
  void SetAnimatorSpeed(float value);
  void TriggerAnimatorAttack();
  void TriggerAnimatorTask(bool taskParticles);
  void TriggerAnimatorLose();
  void TriggerAnimatorSpin();
  void TriggerScoreAnimation();

  int DrinkCount() const { return drinkCount; }
  engine::Animator* Model() const { return model.Get(); }
  engine::Animator* ActiveModel() const { return activeModel.Get(); }
  EffectsPlayer* GetEffectsPlayer() const { return effectsPlayer.Get(); }

  static void Reflect(engine::TypeBuilder<Character>& type);

 private:
  static constexpr int32_t SPEED_ID = engine::NameHash("Speed");
  static constexpr int32_t ATTACK_ID = engine::NameHash("Attack");
  static constexpr int32_t MASKED_ID = engine::NameHash("Masked");
  static constexpr int32_t TASK_ID = engine::NameHash("Task");
  static constexpr int32_t SPIN_ID = engine::NameHash("Spin");
  static constexpr int32_t ACTION_SPEED_MULTIPLIER_ID = engine::NameHash("ActionSpeedMultiplier");

  FightingStyle* CurrentStyle() const;
  const EnergyData& Tuning() const;
  float Energy() const;
  void SetEnergy(float value);
  void ShowDefaultModel();
  // Instantiates the style's character model (or takes one prepared for it); false when the
  // style has none that can be shown.
  bool ShowStyleModel(const FightingStyle& style);
  // Instantiates, under a hidden holder, a model for each style door of the scene: a door
  // pass then takes a fresh instance made at the level's start instead of building one in
  // the middle of play.
  void PrepareModels();
  // An instance of `source` that PrepareModels made and nothing has shown yet, moved under
  // the character; null when there is none.
  engine::GameObject* TakePrepared(const engine::Template& source);
  void SetActionParameters(float animationSpeedMultiplier, bool isAnimationMasked);

  int drinkCount = 0;
  engine::Ref<engine::Animator> model;
  engine::Ref<engine::Animator> activeModel;
  engine::Ref<EffectsPlayer> effectsPlayer;
  struct PreparedModel {
    engine::Ref<engine::Template> source;
    engine::Ref<engine::GameObject> instance;
  };
  std::vector<PreparedModel> prepared;
  engine::Ref<engine::GameObject> preparedHolder;  // inactive, so what it holds never wakes
};
