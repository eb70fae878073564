// The first level drawn offscreen after a few seconds of play, as `stylerun --headless
// --screenshot` starts and draws it: not blank, with the sky, the track and the interface
// where the level puts them, each covering a plausible share of the frame, and the runner
// drawn where the main camera sees it at a size that reads on a phone.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/stylerun/autoplay_bot.h"
#include "app/stylerun/fresh_player.h"
#include "app/stylerun/game_session.h"
#include "app/stylerun/mode_setup.h"
#include "engine/camera/camera.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/setup/screen_size.h"
#include "support/display_fixture.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;

using ScreenshotTest = test::DisplayTest;

// What a pixel shows, told by colour: the sky runs from pale to deep blue, the track is
// a light warm grey, the ground a grass green.
bool IsSky(test::Rgb c) { return c.b > c.r + 15 && c.b >= c.g && c.b > 150; }
bool IsTrack(test::Rgb c) {
  const int low = std::min({c.r, c.g, c.b});
  const int high = std::max({c.r, c.g, c.b});
  return low > 165 && high - low < 40 && c.r >= c.b;
}
bool IsGround(test::Rgb c) { return c.g > c.r + 15 && c.g > c.b + 25; }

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
  // Where the main camera puts the runner: its feet and the top of its head.
  engine::Scene& scene = session.Driver().GetScene();
  const engine::Camera* camera = engine::Camera::Main(scene);
  ASSERT_NE(camera, nullptr);
  const engine::GameObject* body = scene.FindWithTag("Player");
  ASSERT_NE(body, nullptr);
  const engine::Vec3 feetAt = body->GetTransform().Position();
  const engine::Vec3 feet = camera->WorldToScreenPoint(feetAt);
  const engine::Vec3 head = camera->WorldToScreenPoint(feetAt + engine::Vec3{0.0f, 1.9f, 0.0f});
  ReadBack();
  session.Quit();

  int sky = 0, track = 0, ground = 0;
  for (int y = 2; y < HEIGHT; y += 5) {
    for (int x = 2; x < WIDTH; x += 5) {
      const test::Rgb c = At(x, y);
      sky += IsSky(c);
      track += IsTrack(c);
      ground += IsGround(c);
    }
  }
  const float samples = static_cast<float>((WIDTH / 5) * (HEIGHT / 5));
  EXPECT_GT(sky / samples, 0.08f) << "too little sky";
  EXPECT_LT(sky / samples, 0.6f) << "too much sky: the camera looks up, or nothing is drawn";
  EXPECT_GT(track / samples, 0.12f) << "too little track";
  EXPECT_LT(track / samples, 0.7f) << "too much track";
  EXPECT_GT(ground / samples, 0.03f) << "no ground beside the track";

  // The runner stands in the lower half, a tenth to a third of the frame tall, and most of
  // the column it stands in is the figure, not the track or the sky behind it.
  const float tall = head.y - feet.y;
  EXPECT_GT(tall, HEIGHT * 0.1f);
  EXPECT_LT(tall, HEIGHT / 3.0f);
  EXPECT_GT(feet.y, 0.0f);
  EXPECT_LT(feet.y, HEIGHT * 0.5f);
  int figure = 0, inside = 0;
  for (int y = static_cast<int>(feet.y + tall * 0.1f); y < static_cast<int>(head.y - tall * 0.05f); y += 3) {
    for (int x = static_cast<int>(feet.x) - 8; x <= static_cast<int>(feet.x) + 8; x += 4) {
      const test::Rgb c = At(x, y);
      figure += !IsTrack(c) && !IsSky(c) && !IsGround(c);
      ++inside;
    }
  }
  ASSERT_GT(inside, 0);
  EXPECT_GT(static_cast<float>(figure) / static_cast<float>(inside), 0.6f) << "the runner is not drawn where it stands";

  // Rows count from the bottom. The track runs up the middle towards the horizon, the sky
  // fills the top above it, and the energy bar's fill starts at the top left.
  const test::Rgb below = At(WIDTH / 2, HEIGHT / 8);
  const test::Rgb top = At(WIDTH / 2, HEIGHT - 15);
  const test::Rgb energy = At(130, HEIGHT - 50);
  EXPECT_TRUE(IsTrack(below)) << "the track under the runner is not light: " << below.r << ", " << below.g << ", "
                              << below.b;
  EXPECT_TRUE(IsSky(top)) << "the sky is not blue: " << top.r << ", " << top.g << ", " << top.b;
  EXPECT_TRUE(energy.g > energy.r + 60 && energy.g > energy.b + 40)
      << "no green energy fill: " << energy.r << ", " << energy.g << ", " << energy.b;
}

}  // namespace
