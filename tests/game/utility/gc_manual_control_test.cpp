// Garbage collection by hand: manual mode at creation, requests at exact multiples.
#include "game/utility/gc_manual_control.h"

#include <gtest/gtest.h>

#include "engine/frame/frame_driver.h"
#include "engine/platform/garbage_collector.h"
#include "engine/scene/scene.h"

using Verdane::Utility::GCManualControl;

namespace {

// One run: the interval in seconds, the length and number of frames, and the collection requests
// expected by the end.
struct IntervalCase {
  int collectInterval;
  float frameTime;
  int frames;
  int requests;
};

class GCManualControlTest : public ::testing::TestWithParam<IntervalCase> {};

TEST_P(GCManualControlTest, AsksForACollectionInFramesAtExactMultiplesOfTheInterval) {
  const IntervalCase& c = GetParam();
  engine::FrameDriver driver;
  auto& collector = driver.AddModule<engine::GarbageCollector>();
  engine::GameObject& object = driver.GetScene().CreateObject("GC");
  // The object is inactive while the component is added, so the interval is in place before
  // activation creates it. Manual mode is then expected at once, before any frame has run.
  object.SetActive(false);
  object.AddComponent<GCManualControl>().collectInterval = c.collectInterval;
  object.SetActive(true);
  EXPECT_EQ(collector.Mode(), engine::GCMode::Manual);
  driver.Run(c.frames, c.frameTime);
  EXPECT_EQ(collector.RequestCount(), c.requests);
}

// Ten frames of 0.3 s come to 3 s on paper, but 0.3 has no exact binary form; the expected 0
// relies on the summed time missing the whole number.
INSTANTIATE_TEST_SUITE_P(Intervals, GCManualControlTest,
                         ::testing::Values(IntervalCase{1, 0.25f, 12, 3},    // at 1, 2 and 3 s
                                           IntervalCase{2, 0.5f, 12, 3},     // at 2, 4 and 6 s
                                           IntervalCase{1, 0.3f, 10, 0},     // 0.3, 0.6 ... never whole
                                           IntervalCase{0, 0.25f, 12, 0}));  // no number: never

}  // namespace
