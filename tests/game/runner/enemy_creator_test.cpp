/*
 * Checks a creator that fills a grid with enemies from a template, gives them a style and then
 * removes itself. It runs in an edit-mode scene without a frame driver, so the results of Create,
 * including the removal, must be visible as soon as the call returns. The cases cover the grid's
 * geometry, an empty grid, an unusable template and a missing style.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/data/asset_database.h"
#include "engine/data/data_source.h"
#include "engine/data/template.h"
#include "engine/scene/scene.h"
#include "game/runner/enemy_creator.h"
#include "game/runner/enemy_fight.h"
#include "runner_data.h"
#include "support/expect_near.h"

namespace {

class EnemyCreatorTest : public ::testing::Test {
 protected:
  // Holds the asset files in memory. SetUp loads them into the database, and stops there if a file
  // has an error.
  engine::MemorySource source{test::RunnerFiles()};
  engine::AssetDatabase db;
  engine::Scene scene{engine::SceneMode::Edit};
  engine::Transform* level = nullptr;
  FightingStyle* boxing = nullptr;

  void SetUp() override {
    db.Load(source);
    ASSERT_TRUE(db.Errors().empty()) << db.Errors()[0].Format();
    boxing = db.Find<FightingStyle>("styles/boxing");
    level = &scene.CreateObject("Level").GetTransform();
    // The level is moved off the origin, so positions mixed up between level and world space would
    // show.
    level->SetPosition({0, 0, 100});
  }
  EnemyCreator& Creator(GridSize grid, engine::Vec2 spacing) {
    engine::GameObject& o = scene.CreateObject("Creator", level);
    o.GetTransform().SetPosition({4, 1, 110});
    // Turned by a quarter, so a grid laid along the world's axes instead of the creator's own
    // would fail the position checks.
    o.GetTransform().SetEulerAngles({0, 90, 0});
    auto& c = o.AddComponent<EnemyCreator>();
    c.template_ = db.Find<engine::Template>("enemies/plain-enemy");
    c.style = boxing;
    c.gridSize = grid;
    c.spacing = spacing;
    return c;
  }
};

TEST_F(EnemyCreatorTest, FillsTheGridCentredOnItselfFacingBackAndRemovesItself) {
  EnemyCreator& c = Creator({3, 2}, {2, 4});
  engine::Ref<EnemyCreator> ref = c;
  // Create destroys the creator, so its placement is copied to a separate object first and the
  // enemies are measured against that.
  engine::Transform& frame = scene.CreateObject("Frame").GetTransform();  // the creator's placement, kept
  frame.SetPositionAndRotation(c.GetTransform().Position(), c.GetTransform().Rotation());
  c.Create();
  EXPECT_FALSE(ref);
  // Three columns times two rows makes 6 children; the creator, which was a child as well, is no
  // longer among them.
  ASSERT_EQ(level->ChildCount(), 6);
  // Columns are centred on the creator: three at a spacing of 2 stand at -2, 0 and 2. Rows are not
  // centred but start at the creator and go forward, at 0 and 4. The first row is filled before
  // the second.
  const engine::Vec3 expected[] = {{-2, 0, 0}, {0, 0, 0}, {2, 0, 0}, {-2, 0, 4}, {0, 0, 4}, {2, 0, 4}};
  for (int i = 0; i < 6; ++i) {
    engine::Transform& enemy = level->Child(i);
    test::ExpectNear(frame.InverseTransformPoint(enemy.Position()), expected[i]);
    test::ExpectNear(enemy.Forward(), -frame.Forward());
    test::ExpectNear(enemy.Up(), frame.Up());
    auto* fight = enemy.GetComponent<EnemyFight>();
    ASSERT_NE(fight, nullptr);
    EXPECT_EQ(fight->FightingStyleOf().Get(), boxing);
    ASSERT_NE(fight->Model(), nullptr) << "SetStyle built the style's model";
    EXPECT_EQ(fight->Model()->Name(), "BoxingEnemy");
  }
}

TEST_F(EnemyCreatorTest, AZeroGridPlacesNothingButStillRemovesTheCreator) {
  EnemyCreator& c = Creator({0, 0}, {2, 4});
  engine::Ref<EnemyCreator> ref = c;
  c.Create();
  EXPECT_FALSE(ref);
  // The creator was the level's one child, so zero means that it is gone and no enemy was placed.
  EXPECT_EQ(level->ChildCount(), 0);
}

TEST_F(EnemyCreatorTest, WithoutATemplateOrWithOneThatIsNoEnemyItDoesNothing) {
  EnemyCreator& c = Creator({2, 2}, {1, 1});
  engine::Ref<EnemyCreator> ref = c;
  c.template_ = nullptr;
  c.Create();
  EXPECT_TRUE(ref);
  // This template exists but holds no enemy. Create must log that and leave both the creator and
  // the level as they were.
  c.template_ = db.Find<engine::Template>("doors/karate");
  engine::LogCapture log;
  c.Create();
  EXPECT_TRUE(ref);
  EXPECT_EQ(log.CountContaining("is no roadside enemy"), 1);
  EXPECT_EQ(level->ChildCount(), 1) << "only the creator";
}

TEST_F(EnemyCreatorTest, WithoutAStyleTheEnemiesShowTheirDefaultModel) {
  EnemyCreator& c = Creator({2, 1}, {1, 1});
  c.style = nullptr;
  // A null style is allowed and the grid is still filled, with 2 x 1 enemies, but no style model
  // is built and the default one stays active.
  c.Create();
  ASSERT_EQ(level->ChildCount(), 2);
  auto* fight = level->Child(0).GetComponent<EnemyFight>();
  EXPECT_EQ(fight->Model(), nullptr);
  EXPECT_TRUE(fight->defaultModel->ActiveSelf());
}

}  // namespace
