// Swipes from scripted touches: threshold, dominant axis, direction, and when they are raised.
#include "game/utility/swipe_detector.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/frame/frame_driver.h"
#include "engine/input/scripted_touch_source.h"
#include "engine/input/touch_input.h"
#include "engine/scene/scene.h"

using engine::Vec2;
using Verdane::Utility::SwipeDetector;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

constexpr float DT = 0.02f;

class SwipeDetectorTest : public ::testing::Test {
 protected:
  // Detector and test share one channel, so whatever the detector raises lands in the raised list
  // in order.
  void SetUp() override {
    detector.onSwipe = swiped;
    swiped.AddListener([this](const Vec2& direction) { raised.push_back(direction); });
  }

  engine::FrameDriver driver;
  engine::TouchInput& input = driver.AddModule<engine::TouchInput>();
  engine::ScriptedTouchSource& touches = input.AddSource<engine::ScriptedTouchSource>();
  SwipeDetector& detector = driver.GetScene().CreateObject("Swipes").AddComponent<SwipeDetector>();
  EventChannel<Vec2> swiped;
  std::vector<Vec2> raised;
};

struct TapCase {
  Vec2 from;
  Vec2 to;
  std::vector<Vec2> raised;
};

class SwipeDetectorTapTest : public SwipeDetectorTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(SwipeDetectorTapTest, ATouchThatEndsElsewhereIsASwipeAlongItsDominantAxisAboveTheThreshold) {
  const TapCase& c = GetParam();
  // Wait moves the script on by one frame: the touch begins in the first, ends in the second, and
  // the third is spare.
  touches.Down(0, c.from).Wait().Up(0, c.to);
  driver.Run(3, DT);
  EXPECT_EQ(raised, c.raised);
}

// The threshold is 20 and must be exceeded, so a move of exactly 20 raises nothing. From {100,
// 100} to {70, 95} the offsets are -30 and -5. The larger one picks the axis and its sign the
// direction, giving {-1, 0}. Equal offsets pick no axis.
INSTANTIATE_TEST_SUITE_P(
    Touches, SwipeDetectorTapTest,
    ::testing::Values(TapCase{{100, 100}, {100, 125}, {{0, 1}}},   // up
                      TapCase{{100, 100}, {100, 70}, {{0, -1}}},   // down
                      TapCase{{100, 100}, {70, 95}, {{-1, 0}}},    // left
                      TapCase{{100, 100}, {125, 110}, {{1, 0}}},   // right
                      TapCase{{100, 100}, {120, 100}, {}},         // exactly the threshold
                      TapCase{{100, 100}, {130, 130}, {}},         // neither axis dominates
                      TapCase{{100, 100}, {110, 105}, {}}));       // too short

TEST_F(SwipeDetectorTest, ADragWhileDetectingOnTheMoveSwipesAgainEachFurtherThreshold) {
  touches.Down(0, {0, 0});
  for (int x = 5; x <= 80; x += 5) touches.Wait().Move(0, {static_cast<float>(x), 0});
  std::vector<int> swipedAt;
  driver.Step(DT);  // the touch begins
  for (int x = 5; x <= 80; x += 5) {
    driver.Step(DT);
    if (raised.size() > swipedAt.size()) swipedAt.push_back(x);
  }
  // At 20 the distance only equals the threshold, so the first swipe comes at 25. Measuring
  // restarts there: 45 is again exactly 20 away and 50 raises the second, then 75 the third.
  EXPECT_THAT(swipedAt, ElementsAre(25, 50, 75));
  EXPECT_THAT(raised, ElementsAre(Vec2{1, 0}, Vec2{1, 0}, Vec2{1, 0}));
}

TEST_F(SwipeDetectorTest, DetectingAfterReleaseRaisesOneSwipeWhenTheFingerLifts) {
  detector.detectSwipeAfterRelease = true;
  touches.Drag(0, {0, 0}, {0, 100}, 10);
  // The finger is far beyond the threshold during these frames, yet nothing is raised while it is
  // still down. The lift falls within the next three.
  driver.Run(10, DT);
  EXPECT_THAT(raised, IsEmpty());
  driver.Run(3, DT);
  EXPECT_THAT(raised, ElementsAre(Vec2{0, 1}));
}

}  // namespace
