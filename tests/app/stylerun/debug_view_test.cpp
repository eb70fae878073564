// The game's debug view: the frame-rate display of the shipped boot scene, top left, hidden
// unless asked for on the command line, shown and hidden again (as F3 does in a window).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/stylerun/fresh_player.h"
#include "app/stylerun/game_session.h"
#include "app/stylerun/options.h"
#include "engine/ui/text.h"
#include "game/utility/frame_rate_counter.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

const std::string* FiguresShown(app::GameSession& session) {
  auto* counter = session.Driver().GetScene().FindObjectOfType<Verdane::Utility::FrameRateCounter>();
  return counter && counter->display ? &counter->display->text : nullptr;
}

TEST(DebugViewTest, TheCommandLineAsksForItAndItIsOffWithout) {
  std::string error;
  auto options = app::ParseOptions({"--debug"}, error);
  ASSERT_TRUE(options) << error;
  EXPECT_TRUE(options->debug);
  EXPECT_FALSE(app::ParseOptions({}, error)->debug);
}

TEST(DebugViewTest, ShowsTheFramesPerSecondOnceASecondAndHidesAgain) {
  test::TempFolder folder;
  app::SessionSettings settings = test::FreshPlayer(folder);
  settings.debugView = true;
  app::GameSession session(settings, nullptr, nullptr);
  ASSERT_TRUE(session.Booted()) << session.Problems().front();
  ASSERT_TRUE(session.DebugViewShown());
  for (int i = 0; i < 61; ++i) session.Step(FRAME);
  const std::string* figures = FiguresShown(session);
  ASSERT_NE(figures, nullptr);
  EXPECT_EQ(*figures, "FPS\n60\n60\n60");

  session.ShowDebugView(false);
  EXPECT_FALSE(session.DebugViewShown());
  EXPECT_EQ(FiguresShown(session), nullptr);  // no live counter any more
  session.Quit();
}

TEST(DebugViewTest, IsHiddenUnlessAskedFor) {
  test::TempFolder folder;
  app::GameSession session(test::FreshPlayer(folder), nullptr, nullptr);
  ASSERT_TRUE(session.Booted()) << session.Problems().front();
  EXPECT_FALSE(session.DebugViewShown());
  session.ShowDebugView(true);
  EXPECT_TRUE(session.DebugViewShown());
  session.Quit();
}

}  // namespace
