/*
 * Checks the score for beaten roadside enemies, which is the number beaten divided by the number
 * counted when a beat counter starts. The counts belong to the scene and not to the component, so
 * they outlast the counter and are shared by others in the same scene. A counter's start sets them
 * afresh, which is why the tests load a level and step it before adding.
 */
#include <gtest/gtest.h>

#include "engine/frame/frame_driver.h"
#include "game/runner/enemy_beat_counter.h"
#include "game/runner/enemy_fight.h"

namespace {

// Loads a level into the driver's scene: `enemies` roadside enemies on active objects (and
// one more on an inactive object, which does not count) and a beat counter, under one root.
EnemyBeatCounter& LoadLevel(engine::FrameDriver& driver, int enemies) {
  engine::Scene& scene = driver.GetScene();
  engine::GameObject& level = scene.CreateObject("Level");
  for (int i = 0; i < enemies; ++i) scene.CreateObject("Enemy", &level.GetTransform()).AddComponent<EnemyFight>();
  engine::GameObject& hidden = scene.CreateObject("Hidden", &level.GetTransform());
  hidden.AddComponent<EnemyFight>();
  hidden.SetActive(false);
  auto& counter = level.AddComponent<EnemyBeatCounter>();
  // Runs the counter's start, which counts the enemies. They must all exist by now, with the
  // hidden one already inactive.
  driver.Step(0.02f);
  return counter;
}

TEST(EnemyBeatCounterTest, TheScoreIsTheShareOfCountedEnemiesBeatenUnclamped) {
  // The score is not capped, so 5 beaten of 4 gives 1.25. With no enemies counted it is 0 even
  // after two are beaten, instead of a division by zero.
  struct Case {
    int enemies;
    int beaten;
    float score;
  } cases[] = {{4, 3, 0.75f}, {4, 5, 1.25f}, {4, 0, 0.0f}, {0, 0, 0.0f}, {0, 2, 0.0f}};
  for (const Case& c : cases) {
    // A new driver brings a new scene, so no counts carry over from the row before.
    engine::FrameDriver driver;
    EnemyBeatCounter& counter = LoadLevel(driver, c.enemies);
    for (int i = 0; i < c.beaten; ++i) counter.Add();
    EXPECT_FLOAT_EQ(EnemyBeatCounter::Score(driver.GetScene()), c.score) << c.beaten << " of " << c.enemies;
    EXPECT_EQ(EnemyBeatCounter::Beaten(driver.GetScene()), c.beaten);
  }
}

TEST(EnemyBeatCounterTest, TheCountsOutliveTheLevelInTheirSceneUntilTheNextCounterStarts) {
  engine::FrameDriver driver;
  engine::Scene& scene = driver.GetScene();
  EXPECT_FLOAT_EQ(EnemyBeatCounter::Score(scene), 0.0f) << "no counter has started";
  EXPECT_EQ(EnemyBeatCounter::Beaten(scene), 0);
  // One of two beaten makes the 0.5 that must still be readable after the level is gone.
  LoadLevel(driver, 2).Add();
  scene.DestroyNonPersistent();  // the next level's load clears the scene first
  driver.Step(0.02f);
  ASSERT_EQ(scene.FindObjectOfType<EnemyBeatCounter>(true), nullptr);
  EXPECT_FLOAT_EQ(EnemyBeatCounter::Score(scene), 0.5f) << "kept between levels";

  // Starting this level's counter clears the old count and takes 5 as the new total, so one more
  // beaten enemy gives 1 / 5 = 0.2.
  EnemyBeatCounter& second = LoadLevel(driver, 5);
  EXPECT_FLOAT_EQ(EnemyBeatCounter::Score(scene), 0.0f);
  second.Add();
  EXPECT_FLOAT_EQ(EnemyBeatCounter::Score(scene), 0.2f);
  EXPECT_EQ(EnemyBeatCounter::Beaten(scene), 1);
  EnemyBeatCounter::StartFresh(scene, 0);
  EXPECT_FLOAT_EQ(EnemyBeatCounter::Score(scene), 0.0f);
  EXPECT_EQ(EnemyBeatCounter::Beaten(scene), 0);
}

TEST(EnemyBeatCounterTest, EveryCounterInASceneSharesItsCountsAndAnotherSceneHasItsOwn) {
  engine::FrameDriver first;
  engine::FrameDriver second;
  EnemyBeatCounter& a = LoadLevel(first, 5);
  EnemyBeatCounter& b = LoadLevel(second, 2);
  // A second counter in the first scene, not started: it adds to the same counts.
  engine::GameObject& waiting = first.GetScene().CreateObject("Waiting");
  // Switched off before the counter is added, so its start does not run and cannot reset the
  // counts that the first one made.
  waiting.SetActive(false);
  auto& other = waiting.AddComponent<EnemyBeatCounter>();
  a.Add();
  other.Add();
  b.Add();
  // Both counters added one each to the same scene: 2 of 5 is 0.4. The other scene has 1 of 2.
  EXPECT_FLOAT_EQ(EnemyBeatCounter::Score(first.GetScene()), 0.4f);
  EXPECT_EQ(EnemyBeatCounter::Beaten(first.GetScene()), 2);
  EXPECT_FLOAT_EQ(EnemyBeatCounter::Score(second.GetScene()), 0.5f);
  EXPECT_EQ(EnemyBeatCounter::Beaten(second.GetScene()), 1);
  LoadLevel(second, 3);
  EXPECT_EQ(EnemyBeatCounter::Beaten(second.GetScene()), 0) << "a counter starts its own scene afresh";
  EXPECT_EQ(EnemyBeatCounter::Beaten(first.GetScene()), 2);
}

}  // namespace
