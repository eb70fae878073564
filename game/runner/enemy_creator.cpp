/*
 * Places one enemy per grid cell, then deletes the creator's own object. Create checks the
 * template before it touches the scene, so a failed check leaves everything as it was. Each enemy
 * gets its point from GetPosition, the shared facing and the creator's style.
 */
#include "game/runner/enemy_creator.h"

#include "engine/core/log.h"
#include "engine/core/quat.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/type_builder.h"
#include "game/runner/enemy_fight.h"

// Three columns 2 apart land at x = -2, 0 and 2; four land at -3, -1, 1 and 3, because the
// division is done in floats. Row 0 lies level with the creator.
engine::Vec3 EnemyCreator::GetPosition(int column, int row) const {
  // Columns are centred on the creator; rows run forward.
  float x = (static_cast<float>(column) - static_cast<float>(gridSize.x - 1) / 2.0f) * spacing.x;
  return GetTransform().TransformPoint({x, 0.0f, static_cast<float>(row) * spacing.y});
}

void EnemyCreator::Create() {
  const engine::Template* enemy = template_.Get();
  if (!enemy || !enemy->IsValid()) return;
  if (!enemy->Root()->GetComponent<EnemyFight>()) {
    engine::Log::Warning(Name() + ": \"" + enemy->Path() + "\" is no roadside enemy (its root has no EnemyFight)");
    return;
  }
  engine::Scene& scene = GetScene();
  engine::Transform* parent = GetTransform().Parent();
  // A half turn about the creator's own up axis: the enemies face the oncoming character.
  engine::Quat facing = GetTransform().Rotation() * engine::Quat::Euler(0.0f, 180.0f, 0.0f);
  for (int row = 0; row < gridSize.y; ++row) {
    for (int column = 0; column < gridSize.x; ++column) {
      // Placed beside the creator under its parent; as its children they would be deleted with it.
      engine::GameObject& placed = enemy->Instantiate(scene, parent);
      placed.GetTransform().SetPositionAndRotation(GetPosition(column, row), facing);
      placed.GetComponent<EnemyFight>()->SetStyle(style);
    }
  }
  // Comes last, since it destroys the object this method runs on; with an empty grid the creator
  // goes too.
  scene.DestroyImmediate(GetGameObject());
}

void GridSize::Reflect(engine::TypeBuilder<GridSize>& type) {
  type.Field("x", &GridSize::x).Field("y", &GridSize::y);
}

void EnemyCreator::Reflect(engine::TypeBuilder<EnemyCreator>& type) {
  type.Field("template", &EnemyCreator::template_)
      .Field("style", &EnemyCreator::style)
      .Field("gridSize", &EnemyCreator::gridSize)
      .Field("spacing", &EnemyCreator::spacing)
      .Operation("Create", &EnemyCreator::Create);
}

ENGINE_REGISTER(GridSize, void)
ENGINE_REGISTER(EnemyCreator, engine::Component)
