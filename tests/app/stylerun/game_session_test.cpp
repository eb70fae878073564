// The shipped game's boot: the screen starts covered and level 1 is built behind the cover
// at once (a fade out from black to black first would only keep the player waiting), then
// uncovers over the fade's length; a later change of level covers the screen before the swap.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/stylerun/fresh_player.h"
#include "app/stylerun/game_session.h"
#include "engine/ui/image.h"
#include "game/interface/fade_manager.h"
#include "game/levels/level_manager_debugger.h"
#include "game/shared/event_channel.h"
#include "game/shared/shared_variable.h"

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

TEST(GameSessionBoot, ALevelSetTheLoopCannotPlayIsRefusedWithTheValidatorsMessage) {
  test::TempFolder folder;
  app::SessionSettings settings = test::FreshPlayer(folder);
  std::filesystem::copy(STYLERUN_DATA_DIR, folder / "data", std::filesystem::copy_options::recursive);
  test::TempFolder::Write(folder / "data/levels/skippable.json", R"({"type": "SharedList<int>", "items": [5]})");
  settings.dataDir = folder / "data";
  app::GameSession session(settings, nullptr, nullptr);
  EXPECT_FALSE(session.Booted());
  const std::vector<std::string>& problems = session.Problems();
  ASSERT_GE(problems.size(), 2u);
  EXPECT_NE(std::find(problems.begin(), problems.end(),
                      "levels/skippable.json: /items/0: level index 5 is outside the level set \"levels/levelSet\" "
                      "(5 levels, indexes 0 to 4)"),
            problems.end());
  EXPECT_EQ(problems.back(), "cannot boot: the level set cannot be played");
}

}  // namespace

namespace {

// A designer's start at a later level shows that level's number, not the one before it.
TEST(GameSessionBoot, AStartAtALaterLevelShowsThatLevelsNumber) {
  test::TempFolder folder;
  app::SessionSettings settings = test::FreshPlayer(folder);
  settings.startLevel = 4;
  app::GameSession session(settings, nullptr, nullptr);
  ASSERT_TRUE(session.Booted()) << session.Problems().front();
  auto* loaded = session.Data().Find<EventChannel<>>("channels/onLevelLoaded");
  auto* number = session.Data().Find<SharedVariable<int>>("vars/levelsPlayed");
  ASSERT_TRUE(loaded && number);
  int loads = 0;
  auto listening = loaded->AddListener([&] { ++loads; });
  for (int frames = 0; loads == 0 && frames < 600; ++frames) session.Step(FRAME);
  ASSERT_EQ(loads, 1);
  EXPECT_EQ(number->GetValue(), 4);
  loaded->RemoveListener(listening);
  session.Quit();
}

}  // namespace
