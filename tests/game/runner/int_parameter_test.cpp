/*
 * Tests two state behaviours that write an animator's int parameters when a state is entered: one
 * steps through a range, the other sets a fixed or random value. The first two tests call
 * OnStateEnter directly on a real animator to pin down the arithmetic. The last one loads the
 * behaviours as data and lets the animation system enter the state frame by frame.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/data/asset_database.h"
#include "engine/data/data_source.h"
#include "engine/frame/frame_driver.h"
#include "game/runner/int_parameter_cycle.h"
#include "game/runner/int_parameter_setter.h"

namespace {

// A controller whose "Hit" state steps the "Variant" parameter and sets "Pose" each time it
// is entered; the "Again" trigger re-enters it.
const char* CONTROLLER = R"({"type": "AnimatorController",
  "parameters": [{"name": "Variant", "type": "Int"}, {"name": "Pose", "type": "Int"},
                 {"name": "Again", "type": "Trigger"}],
  "states": [{"name": "Hit", "behaviours": ["anim/cycle", "anim/pose"]}],
  "transitions": [{"fromAnyState": true, "canTransitionToSelf": true, "to": "Hit",
                   "conditions": [{"parameter": "Again"}]}]})";

class IntParameterTest : public ::testing::Test {
 protected:
  // An entry's name without ".json" is the id used for lookups, here and in the controller's
  // behaviour list.
  engine::MemorySource source{{
      {"anim/hit.json", CONTROLLER},
      {"anim/cycle.json", R"({"type": "IntParameterCycle", "parameter": "Variant", "minValue": 0, "maxValue": 2})"},
      {"anim/pose.json", R"({"type": "IntParameterSetter", "parameter": "Pose", "random": true,
                             "randomMin": 1, "randomMax": 3})"},
  }};
  engine::AssetDatabase db;
  engine::FrameDriver driver;
  // Without this module, stepping the driver would not advance the animator.
  engine::AnimationSystem& animation = driver.AddModule<engine::AnimationSystem>();
  engine::Animator* animator = nullptr;

  void SetUp() override {
    db.Load(source);
    // The message is built only when the assertion fails, so reading the first error is valid even
    // though the list is normally empty.
    ASSERT_TRUE(db.Errors().empty()) << db.Errors()[0].Format();
    animator = &driver.GetScene().CreateObject("Model").AddComponent<engine::Animator>();
    animator->SetController(db.Find<engine::AnimatorController>("anim/hit"));
  }
};

TEST_F(IntParameterTest, TheCycleStepsToTheNextValueAndWrapsToTheMinimum) {
  IntParameterCycle cycle;
  cycle.parameter = "Variant";
  // At or above the maximum the next value is the minimum, so 5 in [0, 2] gives 0. Below the
  // minimum it simply counts up: -3 becomes -2 and is not clamped. The INT_MAX case needs the
  // comparison to come before the addition, which would otherwise overflow.
  struct Case {
    int minValue, maxValue, current, expected;
  } cases[] = {{0, 2, 0, 1},  {0, 2, 1, 2},  {0, 2, 2, 0}, {0, 2, 5, 0},
               {0, 2, -3, -2}, {-1, 1, 1, -1}, {0, INT_MAX, INT_MAX, 0}};
  for (const Case& c : cases) {
    cycle.minValue = c.minValue;
    cycle.maxValue = c.maxValue;
    animator->SetInteger("Variant", c.current);
    cycle.OnStateEnter(*animator);
    EXPECT_EQ(animator->GetInteger("Variant"), c.expected) << c.current << " in [" << c.minValue << ", " << c.maxValue << "]";
  }
}

TEST_F(IntParameterTest, TheSetterSetsItsValueOrDrawsOneWithinTheInclusiveBounds) {
  IntParameterSetter setter;
  setter.parameter = "Pose";
  setter.value = 7;
  setter.OnStateEnter(*animator);
  EXPECT_EQ(animator->GetInteger("Pose"), 7);

  // Both ends can be drawn, and swapped bounds mean the same range. With INT_MAX as the upper
  // bound, turning the range into a half-open one by adding 1 in int would overflow.
  struct Case {
    int randomMin, randomMax;
    std::set<int> possible;
  } cases[] = {{1, 3, {1, 2, 3}}, {3, 1, {1, 2, 3}}, {4, 4, {4}}, {INT_MAX - 1, INT_MAX, {INT_MAX - 1, INT_MAX}}};
  for (const Case& c : cases) {
    setter.random = true;
    setter.randomMin = c.randomMin;
    setter.randomMax = c.randomMax;
    std::set<int> seen;
    // With three equally likely values, 200 draws miss one with a negligible chance, so the set
    // can be compared exactly.
    for (int i = 0; i < 200; ++i) {
      setter.OnStateEnter(*animator);
      EXPECT_EQ(animator->GetInteger("Pose"), setter.value) << "each draw is kept as the value";
      seen.insert(setter.value);
    }
    EXPECT_EQ(seen, c.possible) << "[" << c.randomMin << ", " << c.randomMax << "]";
  }
}

TEST_F(IntParameterTest, BehavioursWrittenAsDataRunAtEachStateEntry) {
  std::vector<int> variants;
  std::set<int> poses;
  driver.Step(0.1f);  // the first frame enters the default state
  for (int i = 0; i < 30; ++i) {
    // Read before the trigger is set, so the first entry comes from the default state alone:
    // Variant goes from 0 to 1. Later entries give 2, then wrap to 0, then 1.
    variants.push_back(animator->GetInteger("Variant"));
    poses.insert(animator->GetInteger("Pose"));
    // The transition may lead back to its own state, so each trigger counts as a fresh entry and
    // runs both behaviours again.
    animator->SetTrigger("Again");
    driver.Step(0.1f);
  }
  EXPECT_EQ((std::vector<int>(variants.begin(), variants.begin() + 4)), (std::vector<int>{1, 2, 0, 1}));
  EXPECT_EQ(poses, (std::set<int>{1, 2, 3}));
}

}  // namespace
