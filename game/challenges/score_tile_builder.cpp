/*
 * Rebuilds a score section's row of tiles from one template and stores the new tiles' transforms
 * in the section's marker list. Build checks its references, removes the old tiles and then places
 * the new ones from near to far, the order in which the section indexes them. MultiplierOf decides
 * the band of a tile, so its stored multiplier, colour and label agree.
 */
#include "game/challenges/score_tile_builder.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/type_builder.h"
#include "engine/ui/text_format.h"
#include "game/challenges/score_tile.h"

// Integer division forms the bands: with 10 tiles per multiplier, indices 0 to 9 give 1, index 10
// gives 2 and index 73 gives 8. A band size of 0 or less counts as 1.
int ScoreTileBuilder::MultiplierOf(int index) const { return 1 + index / std::max(tilesPerMultiplier, 1); }

void ScoreTileBuilder::Build() {
  ScoreSection* target = section.Get();
  engine::Transform* parent = runway.Get();
  const engine::Template* tile = tileTemplate.Get();
  // Tested before anything is destroyed, so a refused Build leaves the old tiles as they were.
  if (!target || !parent || !tile || !tile->IsValid()) {
    engine::Log::Error("ScoreTileBuilder on \"" + Name() +
                       "\": set section, runway and a valid tileTemplate before Build");
    return;
  }
  engine::Scene& scene = GetScene();
  for (engine::Ref<engine::Transform>& old : target->texts) {
    if (old) scene.DestroyImmediate(old->GetGameObject());
  }
  target->texts.clear();
  for (int i = 0; i < ScoreSection::TILE_COUNT; ++i) {
    engine::GameObject& placed = tile->Instantiate(scene, parent);
    placed.SetName("Tile " + std::to_string(i));
    // The section reads this z back as the flight distance. With the defaults tile 0 lies at 2.0
    // and tile 73 at 2.0 + 1.2 × 73 = 89.6.
    placed.GetTransform().SetLocalPosition({0.0f, 0.0f, firstDistance + spacing * static_cast<float>(i)});
    int multiplier = MultiplierOf(i);
    if (ScoreTile* score = placed.GetComponent<ScoreTile>()) score->multiplier = multiplier;
    if (!colors.empty()) {
      // Multipliers start at 1, hence the minus one; with three colours, multiplier 4 wraps round
      // to the first.
      const engine::Rgba& band = colors[static_cast<std::size_t>(multiplier - 1) % colors.size()];
      for (engine::MeshRenderer* renderer : placed.GetComponentsInChildren<engine::MeshRenderer>(true)) {
        renderer->color = band;
      }
    }
    // Tile 0 needs its own test: for index -1 the division truncates to 0 and gives multiplier 1,
    // so the first band would go unlabelled.
    bool firstOfBand = i == 0 || MultiplierOf(i - 1) != multiplier;
    const std::string shown = firstOfBand ? engine::FormatText("x{0}", {static_cast<double>(multiplier)}) : "";
    // A label on the tile's root only gets its text, because deactivating the root would take the
    // whole tile with it.
    for (engine::TextRenderer* label : placed.GetComponentsInChildren<engine::TextRenderer>(true)) {
      label->text = shown;
      // An unlabelled tile's label is off, so the render step has nothing to cull for it.
      if (&label->GetGameObject() != &placed) label->GetGameObject().SetActive(firstOfBand);
    }
    target->texts.emplace_back(&placed.GetTransform());
  }
}

void ScoreTileBuilder::Reflect(engine::TypeBuilder<ScoreTileBuilder>& type) {
  type.Field("section", &ScoreTileBuilder::section)
      .Field("runway", &ScoreTileBuilder::runway)
      .Field("tileTemplate", &ScoreTileBuilder::tileTemplate)
      .Field("firstDistance", &ScoreTileBuilder::firstDistance)
      .Field("spacing", &ScoreTileBuilder::spacing)
      .Field("tilesPerMultiplier", &ScoreTileBuilder::tilesPerMultiplier)
      .Field("colors", &ScoreTileBuilder::colors)
      .Operation("Build", &ScoreTileBuilder::Build);
}

ENGINE_REGISTER(ScoreTileBuilder, engine::Component)
