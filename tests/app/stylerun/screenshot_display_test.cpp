// The first level drawn offscreen after a few seconds of play, as `stylerun --headless
// --screenshot` starts and draws it: not blank, with the sky, the track and the interface
// where the level puts them.
#include <gtest/gtest.h>

#include "app/stylerun/autoplay_bot.h"
#include "app/stylerun/fresh_player.h"
#include "app/stylerun/game_session.h"
#include "app/stylerun/mode_setup.h"
#include "engine/window/screen_size.h"
#include "support/display_fixture.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;

using ScreenshotTest = test::DisplayTest;

TEST_F(ScreenshotTest, TheFirstLevelInPlayShowsSkyTrackAndInterface) {
  test::TempFolder folder;
  app::DisplayedGame game =
      app::StartWithDisplay({.offscreen = true, .width = WIDTH, .height = HEIGHT}, test::FreshPlayer(folder), nullptr);
  UseWindow(std::move(game.window), game.error);
  if (!window) return;
  ASSERT_TRUE(game.session) << game.error;
  app::GameSession& session = *game.session;
  ASSERT_TRUE(session.Booted()) << session.Problems().front();
  engine::ApplyScreenSize(session.Driver().GetServices(), window->GetLetterbox());
  app::AutoplayBot bot(session.Driver(), session.Data(), 1, 1);
  for (int frame = 0; frame < 180; ++frame) {
    window->PumpEvents();
    bot.BeforeFrame(FRAME);
    session.Step(FRAME);
  }
  ReadBack();
  session.Quit();

  // Rows count from the bottom. The track runs up the middle towards the horizon, the sky
  // fills the top above it, and the energy bar's fill starts at the top left.
  test::Rgb track = At(WIDTH / 2, HEIGHT / 8);
  test::Rgb sky = At(WIDTH / 2, HEIGHT - 15);
  test::Rgb energy = At(130, HEIGHT - 50);
  EXPECT_GT(track.r + track.g + track.b, 3 * 200) << "the track under the runner is not light";
  EXPECT_TRUE(sky.b > sky.r + 40 && sky.b > 180) << "the sky is not blue: " << sky.r << ", " << sky.g << ", " << sky.b;
  EXPECT_TRUE(energy.g > energy.r + 60 && energy.g > energy.b + 40)
      << "no green energy fill: " << energy.r << ", " << energy.g << ", " << energy.b;
  EXPECT_FALSE(test::Near(track, sky, 30)) << "track and sky look alike: the frame is blank";
}

}  // namespace
