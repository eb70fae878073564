/*
 * Feeds made-up SDL events into a real window and checks what PumpEvents reports: quitting, the
 * debug key, mouse, touches and resizing. Events are queued first and turned into one report by
 * the next pump; momentary ones must be gone from the report after it, while a held button stays.
 * Other tests cover opening a window: without a display, and while another is open.
 */
#include "engine/sdl/window.h"

#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "support/display_fixture.h"

namespace {

using engine::FingerPhase;
using engine::Vec2;

// 400 × 480 window coordinates: the 270-wide game area starts 65 from the left.
class WindowEventsTest : public test::DisplayTest {
 protected:
  void SetUp() override { OpenWindow(400, 480); }

  // SDL copies the event into its queue, so a local will do. A failed assertion leaves only this
  // helper, and the test carries on.
  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  // Motion and button events use different members of the SDL_Event union, so the position has to
  // go into the one that matches the type.
  static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
      e.motion.which = which;
    } else {
      e.button.x = x;
      e.button.y = y;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.which = which;
    }
    return e;
  }
  // SDL gives finger positions as fractions of the window, from 0 to 1 with y downwards, and not
  // in pixels.
  static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
};

TEST_F(WindowEventsTest, ClosingTheWindowOrEscapeAsksToQuit) {
  if (!window) return;
  EXPECT_FALSE(window->PumpEvents().quitRequested);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  EXPECT_TRUE(window->PumpEvents().quitRequested);
  EXPECT_FALSE(window->PumpEvents().quitRequested);  // reported once
  SDL_Event escape{};
  escape.type = SDL_KEYDOWN;
  escape.key.keysym.sym = SDLK_ESCAPE;
  Push(escape);
  EXPECT_TRUE(window->PumpEvents().quitRequested);
  SDL_Event other{};
  other.type = SDL_KEYDOWN;
  other.key.keysym.sym = SDLK_SPACE;
  Push(other);
  EXPECT_FALSE(window->PumpEvents().quitRequested);
}

TEST_F(WindowEventsTest, F3PressedTogglesTheDebugViewOncePerPressNotPerRepeat) {
  if (!window) return;
  SDL_Event f3{};
  f3.type = SDL_KEYDOWN;
  f3.key.keysym.sym = SDLK_F3;
  Push(f3);
  const engine::WindowEvents& pressed = window->PumpEvents();
  EXPECT_TRUE(pressed.debugToggled);
  EXPECT_FALSE(pressed.quitRequested);
  EXPECT_FALSE(window->PumpEvents().debugToggled);  // reported once
  // SDL sets repeat on the key-down events it sends while a key is held.
  f3.key.repeat = 1;
  Push(f3);
  EXPECT_FALSE(window->PumpEvents().debugToggled);
}

TEST_F(WindowEventsTest, TheMouseIsReportedInGameAreaPixelsWithItsLeftButton) {
  if (!window) return;
  Push(Mouse(SDL_MOUSEMOTION, 200, 240));
  const engine::WindowEvents& moved = window->PumpEvents();
  // x loses the left bar, 200 - 65 = 135, and y is flipped to count from the bottom, 480 - 240 =
  // 240.
  EXPECT_EQ(moved.mouse.position, Vec2(135, 240));
  EXPECT_TRUE(moved.mouse.inGameArea);
  EXPECT_FALSE(moved.mouse.leftDown);

  Push(Mouse(SDL_MOUSEBUTTONDOWN, 65, 0));
  const engine::WindowEvents& pressed = window->PumpEvents();
  EXPECT_EQ(pressed.mouse.position, Vec2(0, 480));
  EXPECT_TRUE(pressed.mouse.leftDown);
  EXPECT_TRUE(pressed.mouse.leftPressed);
  EXPECT_FALSE(pressed.mouse.inGameArea);  // the top edge is just outside

  Push(Mouse(SDL_MOUSEMOTION, 10, 100));  // over the left bar
  const engine::WindowEvents& onBar = window->PumpEvents();
  // The button is still held from the earlier pump, but the press itself belonged to that pump
  // only.
  EXPECT_TRUE(onBar.mouse.leftDown);
  EXPECT_FALSE(onBar.mouse.leftPressed);
  EXPECT_FALSE(onBar.mouse.inGameArea);
  // Positions are not clamped to the game area: 10 - 65 gives -55.
  EXPECT_LT(onBar.mouse.position.x, 0.0f);

  Push(Mouse(SDL_MOUSEBUTTONUP, 300, 400));
  const engine::WindowEvents& released = window->PumpEvents();
  EXPECT_FALSE(released.mouse.leftDown);
  EXPECT_TRUE(released.mouse.leftReleased);
  EXPECT_EQ(released.mouse.position, Vec2(235, 80));
}

TEST_F(WindowEventsTest, TouchesAreFingersInOrderAndNotAlsoTheMouse) {
  if (!window) return;
  Push(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
  Push(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.25f));
  Push(Finger(SDL_FINGERDOWN, 9, 0.8375f, 1.0f));
  Push(Finger(SDL_FINGERUP, 7, 0.5f, 0.25f));
  // What SDL synthesises from a touch for programs that only read the mouse.
  Push(Mouse(SDL_MOUSEBUTTONDOWN, 200, 240, SDL_TOUCH_MOUSEID));
  const engine::WindowEvents& events = window->PumpEvents();
  ASSERT_EQ(events.fingers.size(), 4u);
  EXPECT_EQ(events.fingers[0].fingerId, 7);
  EXPECT_EQ(events.fingers[0].phase, FingerPhase::Down);
  EXPECT_EQ(events.fingers[0].position, Vec2(135, 240));
  EXPECT_EQ(events.fingers[1].phase, FingerPhase::Move);
  // Half of 400 is 200, less the bar 135; a quarter of 480 is 120 from the top, so 360 from the
  // bottom.
  EXPECT_EQ(events.fingers[1].position, Vec2(135, 360));
  EXPECT_EQ(events.fingers[2].fingerId, 9);
  // 0.8375 of 400 is 335, less 65 is 270, the right edge; y at 1.0 is the bottom, 0.
  EXPECT_EQ(events.fingers[2].position, Vec2(270, 0));
  EXPECT_EQ(events.fingers[3].phase, FingerPhase::Up);
  // The mouse press carried SDL_TOUCH_MOUSEID, so it must not count as a second input for the same
  // touch.
  EXPECT_FALSE(events.mouse.leftDown);
  EXPECT_TRUE(window->PumpEvents().fingers.empty());
}

// A desktop without a display server: SDL would fall back to its offscreen driver.
TEST(WindowOnScreenTest, WithoutADisplayNoUnseenWindowOpens) {
  std::vector<std::pair<std::string, std::string>> saved;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    // The value is copied into a string before unsetenv, which may invalidate the pointer from
    // getenv.
    if (const char* value = std::getenv(name)) saved.emplace_back(name, value);
    unsetenv(name);
  }
  std::string error;
  std::unique_ptr<engine::Window> window = engine::Window::Open({}, &error);
  // Restored before any check, because a failed assertion or the skip leaves the test early and
  // later tests need these variables.
  for (const auto& [name, value] : saved) setenv(name.c_str(), value.c_str(), 1);
  if (window) {
    std::string driver = SDL_GetCurrentVideoDriver();
    ASSERT_TRUE(driver != "offscreen" && driver != "dummy") << "a window nobody sees opened, on SDL's " << driver;
    GTEST_SKIP() << "this machine shows windows without a display server, on SDL's " << driver;
  }
  EXPECT_THAT(error, ::testing::StartsWith("no display"));
  // A failed open has to shut down what it started.
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "the video subsystem stayed up";
}

TEST_F(WindowEventsTest, OnlyOneWindowIsOpenAtATime) {
  if (!window) return;
  std::string error;
  EXPECT_EQ(engine::Window::Open({.offscreen = true}, &error), nullptr);
  EXPECT_EQ(error, "a window is already open");
  EXPECT_NE(window->GlDescription().find("OpenGL ES 3"), std::string::npos);
  // Released first: in a plain assignment Open would run while the old window still existed, and
  // be refused.
  window.reset();
  window = engine::Window::Open({.offscreen = true, .width = 90, .height = 160}, &error);
  ASSERT_TRUE(window) << error;
  EXPECT_EQ(window->GetLetterbox(), engine::Letterbox::Fit(90, 160));
}

TEST_F(WindowEventsTest, AResizeMovesTheLetterboxAndIsReportedOnce) {
  if (!window) return;
  // The bars share what the game area leaves: (400 - 270) / 2 = 65.
  ASSERT_EQ(window->GetLetterbox().x, 65);
  SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 540, 1200);
  const engine::WindowEvents& events = window->PumpEvents();
  EXPECT_TRUE(events.resized);
  EXPECT_EQ(window->GetLetterbox(), engine::Letterbox::Fit(540, 1200));
  EXPECT_FALSE(window->PumpEvents().resized);
}

}  // namespace
