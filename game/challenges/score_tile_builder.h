// ScoreTileBuilder: the designers' tool for a score section's runway. It lays the 74 tiles
// out along the runway at a fixed spacing, gives each band of tiles its multiplier and colour,
// writes the multiplier ("x3") on the first tile of each band, and hands the markers to the
// section in order. The tiles are saved with the template.
#pragma once

#include <vector>

#include "engine/core/rgba.h"
#include "engine/data/template.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/challenges/score_section.h"

class ScoreTileBuilder : public engine::Component {
 public:
  engine::Ref<ScoreSection> section;
  // Holds the tiles; it must share the axes of the enemy's parent, z down the runway.
  engine::Ref<engine::Transform> runway;
  // A tile: its root is the marker, with a ScoreTile; its mesh renderers take the band's
  // colour, its text renderers the band's multiplier.
  engine::Ref<engine::Template> tileTemplate;
  float firstDistance = 2.0f;  // flight distance to the nearest tile
  float spacing = 1.2f;        // from one tile to the next
  int tilesPerMultiplier = 10;
  std::vector<engine::Rgba> colors;  // one per band, repeating

  // Replaces every tile under `runway` with TILE_COUNT new ones and sets the section's markers.
  void Build();
  // The multiplier of tile `index` (0 the nearest): 1 for the first band, one more per band.
  int MultiplierOf(int index) const;

  static void Reflect(engine::TypeBuilder<ScoreTileBuilder>& type);
};
