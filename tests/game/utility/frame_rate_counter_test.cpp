// The frame-rate counter's windows on exact frame times.
#include "game/utility/frame_rate_counter.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/frame/frame_driver.h"
#include "engine/scene/scene.h"

using Verdane::Utility::FrameRateCounter;

namespace {

class FrameRateCounterTest : public ::testing::Test {
 protected:
  // The counter writes its text into the label on the same object, which the tests then read.
  void SetUp() override { counter.display = label; }

  engine::FrameDriver driver;
  engine::GameObject& object = driver.GetScene().CreateObject("Frame Rate");
  engine::Text& label = object.AddComponent<engine::Text>();
  FrameRateCounter& counter = object.AddComponent<FrameRateCounter>();
};

struct SteadyCase {
  FrameRateCounter::DisplayMode mode;
  const char* shown;
};

class FrameRateCounterSteadyTest : public FrameRateCounterTest,
                                   public ::testing::WithParamInterface<SteadyCase> {};

// Eight frames of 0.125 s sum to exactly 1 s, so the seventh leaves the window open at 0.875 s and
// the eighth closes it.
TEST_P(FrameRateCounterSteadyTest, AtASteadyEighthOfASecondTheEighthFrameClosesTheWindow) {
  counter.displayMode = GetParam().mode;
  driver.Run(7, 0.125f);
  EXPECT_EQ(label.text, "");
  EXPECT_EQ(counter.frames, 7);
  driver.Step(0.125f);
  EXPECT_EQ(label.text, GetParam().shown);
  EXPECT_EQ(counter.frames, 0);
  EXPECT_EQ(counter.duration, 0.0f);
  // Best restarts at the largest float and worst at 0, so the first frame of the next window
  // replaces both.
  EXPECT_EQ(counter.bestDuration, std::numeric_limits<float>::max());
  EXPECT_EQ(counter.worstDuration, 0.0f);
}

// The lines under the mode's name are best, average and worst. A 0.125 s frame is 8 per second,
// shown whole, or 125.0 ms, shown with one decimal.
INSTANTIATE_TEST_SUITE_P(Modes, FrameRateCounterSteadyTest,
                         ::testing::Values(SteadyCase{FrameRateCounter::DisplayMode::FPS, "FPS\n8\n8\n8"},
                                           SteadyCase{FrameRateCounter::DisplayMode::MS, "MS\n125.0\n125.0\n125.0"}));

TEST_F(FrameRateCounterTest, AWindowOfMixedFramesShowsItsBestAverageAndWorst) {
  // 0.25 + 0.5 + 0.25 = 1 s over 3 frames: best 4 per second, 3 on average, worst 2.
  for (float dt : {0.25f, 0.5f, 0.25f}) driver.Step(dt);
  EXPECT_EQ(label.text, "FPS\n4\n3\n2");
  counter.displayMode = FrameRateCounter::DisplayMode::MS;
  // The window closes on the frame that passes 1 s, and the average uses the true length: 1.0625 s
  // / 3 = 354.2 ms. Dividing a nominal 1 s would give 333.3.
  for (float dt : {0.0625f, 0.5f, 0.5f}) driver.Step(dt);
  EXPECT_EQ(label.text, "MS\n62.5\n354.2\n500.0");
}

TEST_F(FrameRateCounterTest, FramesAreMeasuredInRealTimeWhateverTheTimeScale) {
  // With game time frozen, a counter using scaled time would never fill its window.
  driver.GetScene().Clock().SetTimeScale(0.0f);
  driver.Run(4, 0.25f);
  EXPECT_EQ(label.text, "FPS\n4\n4\n4");
}

TEST_F(FrameRateCounterTest, AShorterWindowWritesMoreOften) {
  counter.sampleDuration = 0.5f;
  driver.Run(2, 0.25f);
  EXPECT_EQ(label.text, "FPS\n4\n4\n4");
  // Both windows produce the same text, so the label is emptied to prove that the second one
  // writes again.
  label.text.clear();
  driver.Run(2, 0.25f);
  EXPECT_EQ(label.text, "FPS\n4\n4\n4");
}

}  // namespace
