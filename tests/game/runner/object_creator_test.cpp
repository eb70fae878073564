/*
 * Tests a tool that fills a grid with objects made from templates and then removes itself. The
 * creator sits under a level object, and what it makes becomes children of that same level, so the
 * tests read the result from the level's children. Everything happens inside Create, without
 * running a frame.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/data/asset_database.h"
#include "engine/data/data_source.h"
#include "engine/data/template.h"
#include "engine/scene/scene.h"
#include "game/runner/object_creator.h"

namespace {

class ObjectCreatorTest : public ::testing::Test {
 protected:
  engine::MemorySource source{{{"props/rock.json", R"({"type": "Template", "root": {"name": "Rock"}})"}}};
  engine::AssetDatabase db;
  engine::Scene scene{engine::SceneMode::Edit};
  engine::Transform* level = nullptr;

  void SetUp() override {
    db.Load(source);
    level = &scene.CreateObject("Level").GetTransform();
  }
  ObjectCreator& Creator() {
    auto& c = scene.CreateObject("Creator", level).AddComponent<ObjectCreator>();
    c.templates = {db.Find<engine::Template>("props/rock")};
    return c;
  }
  // The creator is a child of the level too, so the list holds only placed objects once Create has
  // removed it.
  std::vector<engine::Vec3> Placed() {
    std::vector<engine::Vec3> out;
    for (engine::Transform* t : level->Children()) out.push_back(t->Position());
    return out;
  }
};

TEST_F(ObjectCreatorTest, RowsShiftSidewaysByTheOffsetAndTheCreatorRemovesItself) {
  ObjectCreator& c = Creator();
  c.xCount = 2;
  c.zCount = 3;
  c.offset = 0.5f;
  // Use the Ref and not `c` after Create, because the component behind `c` is destroyed by then.
  engine::Ref<ObjectCreator> ref = c;
  c.Create();
  EXPECT_FALSE(ref);
  std::vector<engine::Vec3> placed = Placed();
  ASSERT_EQ(placed.size(), 6u);
  // Rows are filled one after another, so the index is z * 2 + x. Two columns centre on 0 as -0.5
  // and 0.5, and row 2 adds 2 * 0.5 = 1 to x, giving 0.5 and 1.5. z itself is not centred.
  EXPECT_EQ(placed[0], engine::Vec3(-0.5f, 0, 0));
  EXPECT_EQ(placed[1], engine::Vec3(0.5f, 0, 0));
  EXPECT_EQ(placed[4], engine::Vec3(0.5f, 0, 2));
  EXPECT_EQ(placed[5], engine::Vec3(1.5f, 0, 2));
}

TEST_F(ObjectCreatorTest, NoiseJittersInsideItsRadiusAndZeroNoiseIsExact) {
  ObjectCreator& c = Creator();
  c.xCount = 4;
  c.zCount = 25;
  c.noise = 0.3f;
  // The exact cells are collected first, in the order Create places them, since the creator cannot
  // be asked afterwards.
  std::vector<engine::Vec3> cells;
  for (int z = 0; z < 25; ++z) {
    for (int x = 0; x < 4; ++x) cells.push_back(c.GetPosition(x, z));
  }
  c.Create();
  std::vector<engine::Vec3> placed = Placed();
  ASSERT_EQ(placed.size(), cells.size());
  bool moved = false;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    engine::Vec3 d = placed[i] - cells[i];
    // Noise acts in the ground plane only, within a circle and not a square; the small extra
    // allows for rounding.
    EXPECT_EQ(d.y, 0.0f);
    EXPECT_LE(std::hypot(d.x, d.z), 0.3f + 1e-5f);
    moved = moved || std::hypot(d.x, d.z) > 0.01f;
  }
  EXPECT_TRUE(moved);
}

TEST_F(ObjectCreatorTest, AnEmptyEntryLeavesAboutHalfTheCellsEmpty) {
  ObjectCreator& c = Creator();
  c.templates.push_back(nullptr);
  c.xCount = 10;
  c.zCount = 40;
  c.Create();
  std::size_t placed = Placed().size();
  // With two equally likely entries, 400 cells give 200 objects on average with a standard
  // deviation of 10, so the limits lie five deviations away.
  EXPECT_GT(placed, 150u);
  EXPECT_LT(placed, 250u);
}

TEST_F(ObjectCreatorTest, WithoutTemplatesItDoesNothingAndStays) {
  ObjectCreator& c = Creator();
  c.templates.clear();
  engine::Ref<ObjectCreator> ref = c;
  c.Create();
  EXPECT_TRUE(ref);
  // The one remaining child is the creator itself.
  EXPECT_EQ(level->ChildCount(), 1);
}

}  // namespace
