/*
 * Covers two small pieces of the game's flow: a manager that turns calls into channel events, and
 * the energy bar that follows a value between 0 and 100. The bar either jumps to the value or is
 * moved by a routine that advances with the frames, and a new call replaces the routine still
 * running. The bar tests therefore drive time by hand and look at the fill amount and at the
 * number of live routines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bench/support/alloc_counter.h"
#include "engine/frame/frame_driver.h"
#include "engine/ui/image.h"
#include "engine/ui/interface_system.h"
#include "game/runner/energy_ui.h"
#include "game/runner/game_manager.h"

namespace {

// Opens the channel fields to the test. The retry channel is left out on purpose, to cover the
// case of a channel that is not set.
class TestManager : public GameManager {
 public:
  void Wire(EventChannel<>& start, EventChannel<>& win, EventChannel<>& fail) {
    OnGameplayStart = start;
    OnLevelWin = win;
    OnLevelFail = fail;
  }
};

TEST(GameManagerTest, EachOperationRaisesItsChannelAndAMissingOneDoesNothing) {
  engine::FrameDriver driver;
  auto& manager = driver.GetScene().CreateObject("GM").AddComponent<TestManager>();
  EventChannel<> start, win, fail;
  std::vector<std::string> raised;
  start.AddListener([&] { raised.push_back("start"); });
  win.AddListener([&] { raised.push_back("win"); });
  fail.AddListener([&] { raised.push_back("fail"); });
  manager.Wire(start, win, fail);
  manager.OnLevelLoaded();
  // A repeated load raises the start channel again; the manager does not remember that it already
  // did.
  manager.OnLevelLoaded();
  manager.LevelWin();
  manager.LevelFail();
  manager.LevelRetry();  // no retry channel
  EXPECT_EQ(raised, (std::vector<std::string>{"start", "start", "win", "fail"}));
}

class EnergyUITest : public ::testing::Test {
 protected:
  // The driver has to stay the first member, because the references below are initialised from it
  // in declaration order.
  engine::FrameDriver driver;
  engine::InterfaceSystem& ui = driver.AddModule<engine::InterfaceSystem>();
  engine::Image& bar = driver.GetScene().CreateObject("Bar").AddComponent<engine::Image>();
  EnergyUI& energy = driver.GetScene().CreateObject("Energy").AddComponent<EnergyUI>();
  void SetUp() override { energy.fillBar = bar; }
};

TEST_F(EnergyUITest, AnAnimationMovesAtFillSpeedAndSettlesALittlePastTheValue) {
  bar.SetFillAmount(0.2f);
  // Gives the clock a delta time of 0.01, which the step taken inside the next call uses.
  driver.Step(0.01f);
  // The first step runs in the call, with the frame's own delta time, like every later one.
  energy.SetFillBarWithAnimation(50.0f);  // aims at 0.52
  float elapsed = 0.0f;
  while (bar.FillAmount() < 0.52f && elapsed < 2.0f) {
    driver.Step(0.01f);
    elapsed += 0.01f;
  }
  // From 0.2 to 0.52 at 0.6 per second takes 54 steps of 0.006. One runs inside the call, which
  // leaves 53 frames, or 0.53 s.
  EXPECT_NEAR(elapsed, 0.53f, 0.015f);
  EXPECT_FLOAT_EQ(bar.FillAmount(), 0.52f);
  driver.Run(20, 0.01f);
  EXPECT_FLOAT_EQ(bar.FillAmount(), 0.52f);
}

TEST_F(EnergyUITest, ASetDuringAnAnimationStopsItAtOnce) {
  bar.SetFillAmount(0.0f);
  energy.SetFillBarWithAnimation(100.0f);
  driver.Run(5, 0.1f);
  energy.SetFillBar(50.0f);
  // A direct set lands on 0.5 exactly, without the extra 0.02 that an animation aims for.
  EXPECT_FLOAT_EQ(bar.FillAmount(), 0.5f);
  driver.Run(5, 0.1f);
  EXPECT_FLOAT_EQ(bar.FillAmount(), 0.5f);
}

// Energy changes in most frames of play (drinks, obstacles, enemies); once the routine
// scheduler has grown to what this keeps alive at once, the bar follows without allocating.
TEST_F(EnergyUITest, FollowingTheEnergyAllocatesNothing) {
  auto follow = [this] {
    for (int i = 0; i < 20; ++i) {
      energy.SetFillBarWithAnimation(static_cast<float>(i * 5));
      driver.Run(3, 0.1f);
    }
    energy.SetFillBar(40.0f);
  };
  // The first pass is a warm-up that lets the scheduler grow; only the second one is counted.
  follow();
  std::size_t allocations = 0;
  {
    bench::AllocationScope scope;
    follow();
    allocations = scope.Count();
  }
  EXPECT_EQ(allocations, 0u);
  EXPECT_FLOAT_EQ(bar.FillAmount(), 0.4f);
}

TEST_F(EnergyUITest, AFullBarKeepsAimingAtOnePointZeroTwo) {
  bar.SetFillAmount(0.9f);
  energy.SetFillBarWithAnimation(100.0f);
  driver.Run(30, 0.1f);
  EXPECT_FLOAT_EQ(bar.FillAmount(), 1.0f);
  EXPECT_FLOAT_EQ(energy.TargetAmount(), 1.02f);
  // The fill stops at 1, so it can never reach the target of 1.02 and the routine does not end by
  // itself.
  EXPECT_EQ(driver.GetScene().Routines().RunningCount(), 1u) << "still running until the next call";
  energy.SetFillBar(10.0f);
  EXPECT_EQ(driver.GetScene().Routines().RunningCount(), 0u);
}

}  // namespace
