#include "game/runner/enemy_beat_counter.h"

#include "engine/scene/scene.h"
#include "engine/scene/type_builder.h"
#include "game/runner/enemy_fight.h"

void EnemyBeatCounter::Start() {
  StartFresh(static_cast<int>(GetScene().FindObjectsOfType<EnemyFight>().size()));
}

void EnemyBeatCounter::StartFresh(int enemyCount) {
  tot = enemyCount;
  current = 0;
}

void EnemyBeatCounter::Add() { current += 1; }

float EnemyBeatCounter::Score() {
  return tot != 0 ? static_cast<float>(current) / static_cast<float>(tot) : 0.0f;
}

void EnemyBeatCounter::Reflect(engine::TypeBuilder<EnemyBeatCounter>& type) {
  type.Operation("Add", &EnemyBeatCounter::Add);
}

ENGINE_REGISTER(EnemyBeatCounter, engine::Component)
