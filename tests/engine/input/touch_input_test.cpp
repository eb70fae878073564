/*
 * Feeds touch events from a script, a mouse and a platform source into the touch input module and
 * checks the touches it reports for each frame. Sources collect events between frames; a step of
 * the frame driver turns them into touches with a phase and the movement since the last frame. The
 * script's Wait marks where one frame's events end, so a chain of calls can be read against the
 * Frame checks below it. The fixture shares one driver, input module and script source within a
 * test, and some tests add a second source.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/frame/frame_driver.h"
#include "engine/input/mouse_touch_source.h"
#include "engine/input/platform_touch_source.h"
#include "engine/input/scripted_touch_source.h"
#include "engine/input/touch_input.h"

using engine::ScriptedTouchSource;
using engine::Touch;
using engine::TouchPhase;
using engine::Vec2;
using ::testing::ElementsAre;

namespace {

constexpr float FRAME = 1.0f / 60.0f;

class TouchInputTest : public ::testing::Test {
 protected:
  // The frame's touches as "finger:phase:dx,dy".
  std::vector<std::string> Frame() {
    // One step builds the touches that are read next, so each call to Frame moves the script on by
    // one frame.
    driver.Step(FRAME);
    std::vector<std::string> out;
    for (const Touch& t : input.Touches()) {
      // Indexed by the phase's numeric value, so the names must stay in the order of the
      // TouchPhase enumerators.
      static const char* const PHASES[] = {"began", "moved", "stationary", "ended", "cancelled"};
      out.push_back(std::to_string(t.fingerId) + ":" + PHASES[static_cast<int>(t.phase)] + ":" +
                    std::to_string(static_cast<int>(t.deltaPosition.x)) + "," +
                    std::to_string(static_cast<int>(t.deltaPosition.y)));
    }
    return out;
  }

  engine::FrameDriver driver;
  // Members are initialized in the order they are declared: the driver must come before the input
  // it owns, and the input before the script source added to it.
  engine::TouchInput& input = driver.AddModule<engine::TouchInput>();
  ScriptedTouchSource& script = input.AddSource<ScriptedTouchSource>();
};

TEST_F(TouchInputTest, ATouchGoesThroughItsPhasesWithItsMovementPerFrame) {
  // Two waits in a row leave the second frame without events, hence stationary. The release at x =
  // 140 comes after a move to 130, so the ended touch still carries a movement of 10.
  script.Down(0, {100, 100}).Wait().Wait().Move(0, {130, 90}).Wait().Up(0, {140, 90});
  EXPECT_THAT(Frame(), ElementsAre("0:began:0,0"));
  EXPECT_THAT(Frame(), ElementsAre("0:stationary:0,0"));
  EXPECT_THAT(Frame(), ElementsAre("0:moved:30,-10"));
  EXPECT_THAT(Frame(), ElementsAre("0:ended:10,0"));
  EXPECT_THAT(Frame(), ElementsAre());
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(input.Touches().empty(), true);
}

TEST_F(TouchInputTest, MovesWithinAFrameAddUpAndATapWithinOneFrameStillBegins) {
  // Two moves in one frame give one movement, measured from where the last frame left the finger:
  // 12,4 and not 5,0 followed by 7,4.
  script.Down(3, {0, 0}).Wait().Move(3, {5, 0}).Move(3, {12, 4}).Wait();
  // Pressed and released in the same frame. The touch is reported as begun, already with its
  // movement of 2, and its end is held back to the next frame, so a reader sees both phases.
  script.Down(4, {50, 50}).Up(4, {52, 50});
  EXPECT_THAT(Frame(), ElementsAre("3:began:0,0"));
  EXPECT_THAT(Frame(), ElementsAre("3:moved:12,4"));
  EXPECT_THAT(Frame(), ElementsAre("3:stationary:0,0", "4:began:2,0"));
  EXPECT_THAT(Frame(), ElementsAre("3:stationary:0,0", "4:ended:0,0"));
  EXPECT_THAT(Frame(), ElementsAre("3:stationary:0,0"));
}

TEST_F(TouchInputTest, ACancelledTouchEndsAsCancelledAndLaterEventsOfItAreIgnored) {
  // The cancel has no position, so the touch ends with no movement. The later move and release
  // find no touch with that finger and start none.
  script.Down(1, {10, 10}).Wait().Cancel(1).Wait().Move(1, {20, 20}).Up(1, {20, 20});
  EXPECT_THAT(Frame(), ElementsAre("1:began:0,0"));
  EXPECT_THAT(Frame(), ElementsAre("1:cancelled:0,0"));
  EXPECT_THAT(Frame(), ElementsAre());
}

TEST_F(TouchInputTest, WithMultiTouchOffOnlyTheFirstFingerIsReported) {
  input.SetMultiTouchEnabled(false);
  // Finger 1 goes down while finger 0 is held, so neither its press nor its move shows up.
  script.Down(0, {10, 10}).Down(1, {500, 10}).Wait().Move(1, {600, 10}).Move(0, {20, 10}).Wait().Up(0, {20, 10});
  script.Wait().Down(1, {700, 10});
  EXPECT_THAT(Frame(), ElementsAre("0:began:0,0"));
  EXPECT_THAT(Frame(), ElementsAre("0:moved:10,0"));
  EXPECT_THAT(Frame(), ElementsAre("0:ended:0,0"));
  EXPECT_THAT(Frame(), ElementsAre("1:began:0,0"));  // a new touch once the first has gone

  input.SetMultiTouchEnabled(true);
  // The script had run out; events added now are taken up by the next frame.
  script.Down(2, {0, 0});
  EXPECT_THAT(Frame(), ElementsAre("1:stationary:0,0", "2:began:0,0"));
}

TEST_F(TouchInputTest, AHeldLeftButtonIsOneTouchThatFollowsTheMouse) {
  auto& mouse = input.AddSource<engine::MouseTouchSource>();
  // The mouse source is told the current position and button, not events; a press is seen as a
  // change from up to down.
  mouse.Update({200, 300}, false);
  EXPECT_THAT(Frame(), ElementsAre());
  mouse.Update({200, 300}, true);
  EXPECT_THAT(Frame(), ElementsAre("0:began:0,0"));
  mouse.Update({210, 300}, true);
  // Both updates fall in one frame and add up: from 200,300 to 225,290 is 25,-10.
  mouse.Update({225, 290}, true);
  EXPECT_THAT(Frame(), ElementsAre("0:moved:25,-10"));
  mouse.Update({225, 290}, true);
  EXPECT_THAT(Frame(), ElementsAre("0:stationary:0,0"));
  // The release comes with a new position, so the ended touch has the last 5 units of movement.
  mouse.Update({230, 290}, false);
  EXPECT_THAT(Frame(), ElementsAre("0:ended:5,0"));
  EXPECT_THAT(Frame(), ElementsAre());
}

TEST_F(TouchInputTest, PlatformEventsReachTheNextFrameInTheirOrder) {
  auto& platform = input.AddSource<engine::PlatformTouchSource>();
  platform.FingerDown(7, {1, 1});
  platform.FingerDown(8, {2, 2});
  EXPECT_THAT(Frame(), ElementsAre("7:began:0,0", "8:began:0,0"));
  platform.FingerMotion(8, {6, 2});
  platform.FingerUp(7, {1, 1});
  // Finger 7 stands first though the motion of 8 arrived before its release: touches are listed in
  // the order they began.
  EXPECT_THAT(Frame(), ElementsAre("7:ended:0,0", "8:moved:4,0"));
  EXPECT_THAT(Frame(), ElementsAre("8:stationary:0,0"));
  EXPECT_EQ(input.Touches()[0].position, Vec2(6, 2));
}

TEST_F(TouchInputTest, TheFrameKeepsTheEventsItsTouchesWereBuiltFromInTheirOrder) {
  auto& platform = input.AddSource<engine::PlatformTouchSource>();
  script.Down(1, {5, 5});
  platform.FingerDown(2, {7, 7});
  platform.FingerUp(2, {8, 7});
  Frame();
  // The raw events are kept as they came, so finger 2's release is here in the frame where its
  // touch is only reported as begun.
  ASSERT_EQ(input.FrameEvents().size(), 3u);
  const engine::TouchEventKind kinds[] = {engine::TouchEventKind::Down, engine::TouchEventKind::Down,
                                          engine::TouchEventKind::Up};
  const int fingers[] = {1, 2, 2};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(input.FrameEvents()[i].kind, kinds[i]);
    EXPECT_EQ(input.FrameEvents()[i].fingerId, fingers[i]);
  }
  EXPECT_EQ(input.FrameEvents()[2].position, Vec2(8, 7));
  Frame();
  EXPECT_TRUE(input.FrameEvents().empty());
}

TEST_F(TouchInputTest, ADragScriptMovesEvenlyAndTheScreenAndInterfaceSeamAreThere) {
  // The press takes a frame, each of the three steps moves 90 / 3 = 30 and 30 / 3 = 10, and the
  // release takes a frame of its own: five in all.
  script.Drag(0, {0, 0}, {90, 30}, 3);
  EXPECT_THAT(Frame(), ElementsAre("0:began:0,0"));
  EXPECT_THAT(Frame(), ElementsAre("0:moved:30,10"));
  EXPECT_THAT(Frame(), ElementsAre("0:moved:30,10"));
  EXPECT_THAT(Frame(), ElementsAre("0:moved:30,10"));
  EXPECT_THAT(Frame(), ElementsAre("0:ended:0,0"));

  EXPECT_EQ(input.ScreenWidth(), 1080);
  EXPECT_EQ(input.ScreenHeight(), 1920);
  input.SetScreenSize(720, 1280);
  EXPECT_EQ(input.ScreenWidth(), 720);
  // Until a test is set, no point counts as being over the interface.
  EXPECT_FALSE(input.IsPointerOverInterface({10, 10}));
  input.SetPointerOverInterfaceTest([](Vec2 p) { return p.y < 100; });
  EXPECT_TRUE(input.IsPointerOverInterface({10, 10}));
  EXPECT_FALSE(input.IsPointerOverInterface({10, 500}));
}

}  // namespace
