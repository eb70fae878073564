/*
 * Fights a challenge out with waves of enemies that run up to a common target point. A win sends
 * the waves one after another, each hit and given its fight time before the next starts; a fail
 * only runs up the first. Both use MoveEnemyWave, which sets the pace while the wave places its
 * own enemies.
 */
#include "game/challenges/fight_challenge.h"

#include <algorithm>

#include "engine/core/math_util.h"
#include "engine/scene/transform.h"
#include "engine/scene/type_builder.h"
#include "engine/time/game_clock.h"

void FightChallenge::SetStyle(engine::Ref<FightingStyle> style) {
  Challenge::SetStyle(style);
  for (const engine::Ref<EnemyWave>& wave : enemyWaves) {
    if (wave) wave->SetStyle(style);
  }
}

engine::Routine FightChallenge::PerformActionWin() {
  for (const engine::Ref<EnemyWave>& wave : enemyWaves) {
    co_await MoveEnemyWave(wave);
    RaiseIfAssigned(fightHitEvent);
    // Checked after the run and the hit event, since the wave may be unassigned or destroyed by
    // then.
    if (!wave) continue;
    if (const FightingStyle* style = fightingStyle.Get()) wave->Defeat(style->fightData.ScaledHitTime());
    co_await engine::Seconds(wave->FightTime());
  }
}

engine::Routine FightChallenge::PerformActionFail() {
  // Without a wave there is nothing to run up: the challenge fails at once.
  if (!enemyWaves.empty()) co_await MoveEnemyWave(enemyWaves.front());
}

engine::Routine FightChallenge::MoveEnemyWave(engine::Ref<EnemyWave> wave) {
  if (!wave || !enemyTargetPoint) co_return;
  engine::Vec3 start = wave->GetTransform().Position();
  engine::Vec3 end = enemyTargetPoint->Position();
  // 6 units at speed 2 take 3 seconds; the lower bound keeps a zero speed from dividing by zero.
  float duration = (end - start).Length() / std::max(wave->MovementSpeed(), MIN_MOVEMENT_SPEED);
  for (float t = 0.0f; t < duration; t += Time().DeltaTime()) {
    if (!wave) co_return;
    wave->LerpEnemiesPosition(start, end, engine::SmoothStep01(t / duration));
    co_await engine::NextFrame();
  }
  // The loop stops before placing progress 1, so this last call brings the enemies to their end
  // places, also when the distance is zero and the loop never runs.
  if (wave) wave->LerpEnemiesPosition(start, end, 1.0f);
}

void FightChallenge::Reflect(engine::TypeBuilder<FightChallenge>& type) {
  type.Field("enemyWaves", &FightChallenge::enemyWaves)
      .Field("enemyTargetPoint", &FightChallenge::enemyTargetPoint)
      .Field("fightHitEvent", &FightChallenge::fightHitEvent);
}

ENGINE_REGISTER(FightChallenge, Challenge)
