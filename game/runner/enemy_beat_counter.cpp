/*
 * Keeps the number of enemies and the number beaten in one record of the scene, which the static
 * readers can query without a counter object.
 */
#include "game/runner/enemy_beat_counter.h"

#include "engine/scene/scene.h"
#include "engine/scene/type_builder.h"
#include "game/runner/enemy_fight.h"

void EnemyBeatCounter::Start() {
  StartFresh(GetScene(), static_cast<int>(GetScene().FindObjectsOfType<EnemyFight>().size()));
}

void EnemyBeatCounter::StartFresh(engine::Scene& scene, int enemyCount) {
  // Both numbers are replaced together, so beaten enemies of an earlier level do not carry over.
  scene.SharedState<Counts>() = Counts{enemyCount, 0};
}

void EnemyBeatCounter::Add() { GetScene().SharedState<Counts>().current += 1; }

float EnemyBeatCounter::Score(const engine::Scene& scene) {
  const Counts* counts = scene.FindSharedState<Counts>();
  // Three beaten of four give 0.75; no record or a total of zero gives 0 and avoids the division.
  return counts && counts->tot != 0 ? static_cast<float>(counts->current) / static_cast<float>(counts->tot) : 0.0f;
}

int EnemyBeatCounter::Beaten(const engine::Scene& scene) {
  const Counts* counts = scene.FindSharedState<Counts>();
  return counts ? counts->current : 0;
}

void EnemyBeatCounter::Reflect(engine::TypeBuilder<EnemyBeatCounter>& type) {
  type.Operation("Add", &EnemyBeatCounter::Add);
}

ENGINE_REGISTER(EnemyBeatCounter, engine::Component)
