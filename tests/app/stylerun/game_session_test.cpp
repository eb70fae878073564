// The shipped game's boot: the screen starts covered and level 1 is built behind the cover
// at once (a fade out from black to black first would only keep the player waiting), then
// uncovers over the fade's length; a later change of level covers the screen before the swap.
#include <gtest/gtest.h>

#include "app/stylerun/fresh_player.h"
#include "app/stylerun/game_session.h"
#include "engine/ui/image.h"
#include "game/interface/fade_manager.h"
#include "game/levels/level_manager_debugger.h"
#include "game/shared/event_channel.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr float FADE_SECONDS = 0.35f;

TEST(GameSessionBoot, LevelOneIsBuiltBehindTheCoverAtOnceAndLaterLevelsAfterAFadeOut) {
  test::TempFolder folder;
  app::GameSession session(test::FreshPlayer(folder), nullptr, nullptr);
  ASSERT_TRUE(session.Booted()) << session.Problems().front();
  auto* loaded = session.Data().Find<EventChannel<>>("channels/onLevelLoaded");
  auto* levels = session.Driver().GetScene().FindObjectOfType<Verdane::LevelManager::LevelManagerDebugger>();
  ASSERT_TRUE(loaded && levels);
  int loads = 0;
  float opacityAtLoad = -1;
  auto listening = loaded->AddListener([&] {
    ++loads;
    opacityAtLoad = FadeManager::Instance->fadeImage->color.a;
  });
  auto framesUntilLoaded = [&](int loadsBefore) {
    int frames = 0;
    while (loads == loadsBefore && frames < 600) {
      session.Step(FRAME);
      ++frames;
    }
    return frames;
  };

  EXPECT_LE(framesUntilLoaded(0), 4);
  EXPECT_EQ(opacityAtLoad, 1.0f) << "level 1 showed before the fade in";
  const int fadeFrames = static_cast<int>(FADE_SECONDS / FRAME);
  for (int i = 0; i < fadeFrames + 2; ++i) session.Step(FRAME);
  EXPECT_EQ(FadeManager::Instance->fadeImage->color.a, 0.0f) << "level 1 is still covered after the fade in";

  levels->NextLevelRaise();  // as the win panel's button does
  EXPECT_GE(framesUntilLoaded(1), fadeFrames) << "level 2 came in without the fade out";
  EXPECT_EQ(opacityAtLoad, 1.0f) << "level 2 was swapped in before the screen was covered";
  loaded->RemoveListener(listening);
  session.Quit();
}

}  // namespace
