/*
 * Checks that one Build call turns a tile template into the runway's full row of markers, hands
 * them to the section in order, and can be repeated after a setting changes. The fixture loads the
 * template from memory and places the section, the runway and the builder in a scene in edit mode,
 * so the tests call Build directly and no frame is run. Without a template the builder logs what
 * to set and leaves the section empty.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/data/asset_database.h"
#include "engine/data/data_source.h"
#include "engine/data/template.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_renderer.h"
#include "engine/scene/scene.h"
#include "game/challenges/score_section.h"
#include "game/challenges/score_tile.h"
#include "game/challenges/score_tile_builder.h"

namespace {

class ScoreTileBuilderTest : public ::testing::Test {
 protected:
  engine::MemorySource source{{{"tiles/tile.json", R"({"type": "Template", "root": {"name": "Tile",
      "components": [{"type": "ScoreTile"}],
      "children": [{"name": "Plate", "components": [{"type": "MeshRenderer"}]},
                   {"name": "Label", "components": [{"type": "TextRenderer"}]}]}})"}}};
  engine::AssetDatabase db;
  engine::Scene scene{engine::SceneMode::Edit};
  engine::GameObject& root = scene.CreateObject("Score Section");
  ScoreSection& section = root.AddComponent<ScoreSection>();
  engine::Transform& runway = scene.CreateObject("Runway", &root.GetTransform()).GetTransform();
  ScoreTileBuilder& builder = root.AddComponent<ScoreTileBuilder>();

  void SetUp() override {
    db.Load(source);
    ASSERT_TRUE(db.Errors().empty());
    builder.section = section;
    builder.runway = runway;
    builder.tileTemplate = db.Find<engine::Template>("tiles/tile");
    builder.colors = {engine::Rgba{1, 0, 0, 1}, engine::Rgba{0, 0, 1, 1}};
  }
};

// Tile i lies at firstDistance + i × spacing, so tile 41 is at 2 + 41 × 1.5 = 63.5. Bands of ten
// raise the multiplier, 1 + 41 / 10 = 5 in whole numbers, and the two colours take turns by band:
// odd multipliers red, even ones blue.
TEST_F(ScoreTileBuilderTest, LaysOutEveryTileInOrderWithItsBandsMultiplierAndColour) {
  builder.firstDistance = 2.0f;
  builder.spacing = 1.5f;
  builder.tilesPerMultiplier = 10;
  builder.Build();
  ASSERT_EQ(section.texts.size(), static_cast<std::size_t>(ScoreSection::TILE_COUNT));
  struct Case {
    int index;
    float z;
    int multiplier;
    float red;
    const char* label;  // on the first tile of a band only
  } cases[] = {{0, 2.0f, 1, 1.0f, "x1"},  {9, 15.5f, 1, 1.0f, ""},  {10, 17.0f, 2, 0.0f, "x2"},
               {41, 63.5f, 5, 1.0f, ""}, {70, 107.0f, 8, 0.0f, "x8"}, {73, 111.5f, 8, 0.0f, ""}};
  for (const Case& c : cases) {
    engine::Transform& marker = *section.texts[static_cast<std::size_t>(c.index)];
    EXPECT_EQ(marker.Parent(), &runway) << c.index;
    EXPECT_FLOAT_EQ(marker.LocalPosition().z, c.z) << c.index;
    EXPECT_EQ(marker.GetGameObject().GetComponent<ScoreTile>()->multiplier, c.multiplier) << c.index;
    EXPECT_EQ(marker.GetGameObject().GetComponentInChildren<engine::MeshRenderer>()->color.r, c.red) << c.index;
    // The true takes in inactive objects, as the label is switched off on tiles that do not open a
    // band.
    const engine::TextRenderer* label = marker.GetGameObject().GetComponentInChildren<engine::TextRenderer>(true);
    EXPECT_EQ(label->text, c.label) << c.index;
    EXPECT_EQ(label->GetGameObject().ActiveSelf(), *c.label != '\0') << c.index;
  }
}

TEST_F(ScoreTileBuilderTest, BuildingAgainReplacesTheTilesAndLeavesOtherChildrenAlone) {
  scene.CreateObject("Enemy", &runway);
  builder.Build();
  builder.spacing = 2.0f;
  builder.Build();
  // 74 tiles and the enemy make 75 children; tiles left over from the first build would make it
  // 149.
  EXPECT_EQ(runway.ChildCount(), ScoreSection::TILE_COUNT + 1);
  EXPECT_FLOAT_EQ(section.texts.back()->LocalPosition().z, 2.0f + 2.0f * 73);
  EXPECT_NE(runway.Find("Enemy"), nullptr);
}

TEST_F(ScoreTileBuilderTest, WithoutATileTemplateItSaysWhatToSetAndBuildsNothing) {
  builder.tileTemplate = nullptr;
  engine::LogCapture log;
  builder.Build();
  EXPECT_TRUE(section.texts.empty());
  EXPECT_TRUE(log.Contains("tileTemplate"));
}

}  // namespace
