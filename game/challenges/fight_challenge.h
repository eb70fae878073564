// FightChallenge: a challenge fought against waves of enemies. Once the character stands in
// front of it the waves run up one after another; with the right style each wave is beaten
// (the hit channel for the character's attack, the enemies falling at the attack's impact),
// with the wrong style only the first wave comes and the challenge fails.
#pragma once

#include <vector>

#include "game/challenges/challenge.h"
#include "game/challenges/enemy_wave.h"

class FightChallenge : public Challenge {
 public:
  static constexpr float MIN_MOVEMENT_SPEED = 0.01f;

  std::vector<engine::Ref<EnemyWave>> enemyWaves;  // in the order they come
  // Where each wave runs to, in front of the resting character.
  engine::Ref<engine::Transform> enemyTargetPoint;
  engine::Ref<EventChannel<>> fightHitEvent;

  // Stores the style and rebuilds every wave's enemies for it.
  void SetStyle(engine::Ref<FightingStyle> style) override;

  static void Reflect(engine::TypeBuilder<FightChallenge>& type);

 protected:
  engine::Routine PerformActionWin() override;
  engine::Routine PerformActionFail() override;

 private:
  engine::Routine MoveEnemyWave(engine::Ref<EnemyWave> wave);
};
