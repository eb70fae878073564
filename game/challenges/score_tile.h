// ScoreTile: one multiplier tile of the score section's runway, on the tile's marker. The
// score section reads the multiplier of the tile the enemy lands on for the end panel.
#pragma once

#include "engine/scene/component.h"

class ScoreTile : public engine::Component {
 public:
  int multiplier = 1;

  static void Reflect(engine::TypeBuilder<ScoreTile>& type);
};
