#include <gtest/gtest.h>

#include "engine/frame/frame_driver.h"
#include "game/runner/enemy_beat_counter.h"
#include "game/runner/enemy_fight.h"

namespace {

// A level with `enemies` roadside enemies on active objects (and one more on an inactive
// object, which does not count) and a beat counter.
class Level {
 public:
  explicit Level(int enemies) {
    engine::Scene& scene = driver.GetScene();
    for (int i = 0; i < enemies; ++i) scene.CreateObject("Enemy").AddComponent<EnemyFight>();
    engine::GameObject& hidden = scene.CreateObject("Hidden");
    hidden.AddComponent<EnemyFight>();
    hidden.SetActive(false);
    counter = &scene.CreateObject("Counter").AddComponent<EnemyBeatCounter>();
    driver.Step(0.02f);
  }
  engine::FrameDriver driver;
  EnemyBeatCounter* counter = nullptr;
};

TEST(EnemyBeatCounterTest, TheScoreIsTheShareOfCountedEnemiesBeatenUnclamped) {
  struct Case {
    int enemies;
    int beaten;
    float score;
  } cases[] = {{4, 3, 0.75f}, {4, 5, 1.25f}, {4, 0, 0.0f}, {0, 0, 0.0f}, {0, 2, 0.0f}};
  for (const Case& c : cases) {
    Level level(c.enemies);
    for (int i = 0; i < c.beaten; ++i) level.counter->Add();
    EXPECT_FLOAT_EQ(EnemyBeatCounter::Score(), c.score) << c.beaten << " of " << c.enemies;
  }
}

TEST(EnemyBeatCounterTest, TheCountsOutliveTheLevelUntilTheNextCounterStarts) {
  {
    Level first(2);
    first.counter->Add();
  }
  EXPECT_FLOAT_EQ(EnemyBeatCounter::Score(), 0.5f) << "class-wide, kept between levels";
  Level second(5);
  EXPECT_FLOAT_EQ(EnemyBeatCounter::Score(), 0.0f);
  second.counter->Add();
  EXPECT_FLOAT_EQ(EnemyBeatCounter::Score(), 0.2f);
  EnemyBeatCounter::StartFresh(0);
  EXPECT_FLOAT_EQ(EnemyBeatCounter::Score(), 0.0f);
}

}  // namespace
