/*
 * Drives a GameClock by hand with frame times and checks scaled time, real time and the fixed
 * steps each frame owes.
 */
#include <gtest/gtest.h>

#include "engine/time/game_clock.h"

namespace {

int FixedSteps(engine::GameClock& clock) {
  int n = 0;
  while (clock.BeginFixedStep()) {
    ++n;
    clock.EndFixedStep();
  }
  return n;
}

TEST(GameClockTest, ScaledAndRealTimeAdvanceByTheFrameTime) {
  engine::GameClock clock;
  clock.BeginFrame(0.25f);
  // Set after the first frame, so only the second is halved: 0.25 + 0.125 = 0.375 scaled against
  // 0.5 real.
  clock.SetTimeScale(0.5f);
  clock.BeginFrame(0.25f);
  EXPECT_FLOAT_EQ(clock.DeltaTime(), 0.125f);
  EXPECT_FLOAT_EQ(clock.UnscaledDeltaTime(), 0.25f);
  EXPECT_DOUBLE_EQ(clock.TimeSinceStart(), 0.375);
  EXPECT_DOUBLE_EQ(clock.RealtimeSinceStartup(), 0.5);
  EXPECT_EQ(clock.FrameCount(), 2);
  clock.SetTimeScale(-3.0f);
  EXPECT_EQ(clock.TimeScale(), 0.0f);
}

TEST(GameClockTest, FixedStepsFollowScaledTimeAndStopAtTimeScaleZero) {
  engine::GameClock clock;
  clock.BeginFrame(0.1f);
  EXPECT_EQ(FixedSteps(clock), 5);
  clock.BeginFrame(0.01f);
  EXPECT_EQ(FixedSteps(clock), 0);
  // The two 0.01 frames add up to one 0.02 step, so time short of a step must carry over between
  // frames.
  clock.BeginFrame(0.01f);
  EXPECT_EQ(FixedSteps(clock), 1);
  clock.SetTimeScale(0.0f);
  clock.BeginFrame(1.0f);
  EXPECT_EQ(FixedSteps(clock), 0);
}

TEST(GameClockTest, InsideAFixedStepTheDeltaIsTheStep) {
  engine::GameClock clock;
  clock.BeginFrame(0.05f);
  ASSERT_TRUE(clock.BeginFixedStep());
  EXPECT_FLOAT_EQ(clock.DeltaTime(), 0.02f);
  clock.EndFixedStep();
  EXPECT_FLOAT_EQ(clock.DeltaTime(), 0.05f);
}

TEST(GameClockTest, AHugeFrameRunsABoundedNumberOfFixedSteps) {
  engine::GameClock clock;
  clock.BeginFrame(10.0f);
  EXPECT_EQ(FixedSteps(clock), engine::GameClock::MAX_FIXED_STEPS_PER_FRAME);
  // The 10 s frame was worth 500 steps; a single step here shows that the backlog past the cap is
  // dropped.
  clock.BeginFrame(0.02f);
  EXPECT_EQ(FixedSteps(clock), 1);
}

}  // namespace
