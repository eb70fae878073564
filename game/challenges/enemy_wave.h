// EnemyWave: one group of enemies of a fight challenge. In the level it holds placeholders
// that mark the formation; for a fighting style it puts that style's enemy models in their
// places. It runs its enemies towards a point as a staggered group and knocks them down.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/name_hash.h"
#include "engine/core/vec3.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/runner/fighting_style.h"

class EnemyWave : public engine::Component {
 public:
  // Children of the wave; their local positions are the formation.
  std::vector<engine::Ref<engine::Transform>> defaultEnemies;
  float movementSeparation = 0.2f;  // stagger of the starts, as a share of the run (0 to 0.5)
  float movementSpeed = 2.0f;       // units per second, at least 0.01
  float fightTime = 1.0f;           // seconds before the next wave comes

  float FightTime() const { return fightTime; }
  float MovementSpeed() const { return movementSpeed; }
  // The models built for the present style, one per placeholder (empty where none stands).
  const std::vector<engine::Ref<engine::Transform>>& Enemies() const { return enemies; }

  // Rebuilds the models for `style`; destroys at once, so it also serves authoring.
  void SetStyle(engine::Ref<FightingStyle> style);
  // Places every enemy along the run from `start` to `end` (world points) at progress `t`.
  void LerpEnemiesPosition(engine::Vec3 start, engine::Vec3 end, float t);
  // Knocks the enemies down after `delay` seconds of game time.
  void Defeat(float delay);

  void Start() override;

  static void Reflect(engine::TypeBuilder<EnemyWave>& type);

 private:
  static constexpr int32_t SPEED_ID = engine::NameHash("Speed");
  static constexpr int32_t LOSE_ID = engine::NameHash("Lose");

  void Defeat();
  engine::GameObject* InstantiateObject(const engine::Template* look);
  bool IsPlaceholder(const engine::Transform& child) const;

  // Stored with the wave (and so with the level), hidden from designers.
  std::vector<engine::Ref<engine::Transform>> enemies;
  std::vector<engine::Vec3> displacements;
};
