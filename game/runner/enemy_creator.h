// EnemyCreator: a one-shot authoring tool that fills a grid with roadside enemies of one
// style, all facing back along the creator's forward direction, and then removes itself.
// The enemies are saved with the level.
#pragma once

#include "engine/core/vec2.h"
#include "engine/core/vec3.h"
#include "engine/data/template.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/runner/fighting_style.h"

// Columns (x) and rows (y) of the grid.
struct GridSize {
  int x = 0;
  int y = 0;
  static void Reflect(engine::TypeBuilder<GridSize>& type);
};

class EnemyCreator : public engine::Component {
 public:
  // An EnemyFight template. `template` is a C++ keyword; its data name is "template".
  engine::Ref<engine::Template> template_;
  engine::Ref<FightingStyle> style;  // given to every enemy; may be none
  GridSize gridSize;
  engine::Vec2 spacing;  // x: between columns, y: between rows

  void Create();
  // The cell point of column `column` and row `row`, in world space.
  engine::Vec3 GetPosition(int column, int row) const;

  static void Reflect(engine::TypeBuilder<EnemyCreator>& type);
};
