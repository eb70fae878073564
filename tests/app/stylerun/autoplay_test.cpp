// The bot playing the shipped levels, headless, as `stylerun --headless --autoplay` does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/stylerun/autoplay_bot.h"
#include "app/stylerun/fresh_player.h"
#include "app/stylerun/game_session.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

// One playthrough of the first `levels` levels from a fresh player's start; the result lines.
std::vector<std::string> PlayThrough(int levels, uint64_t seed) {
  test::TempFolder folder;
  app::GameSession session(test::FreshPlayer(folder, seed), nullptr, nullptr);
  EXPECT_TRUE(session.Problems().empty()) << session.Problems().front();
  if (!session.Booted()) return {};
  app::AutoplayBot bot(session.Driver(), session.Data(), levels, seed);
  // Far more frames than the levels take; the bot gives up on a level long before.
  for (int frame = 0; frame < 60 * 600 && !bot.Done(); ++frame) {
    bot.BeforeFrame(FRAME);
    session.Step(FRAME);
  }
  session.Quit();
  EXPECT_TRUE(bot.Done()) << "the bot played " << bot.Results().size() << " of " << levels << " levels";
  std::vector<std::string> lines;
  for (const app::LevelResult& r : bot.Results()) lines.push_back(r.Line());
  return lines;
}

TEST(AutoplayTest, TheFirstTwoLevelsPlayToTheirEndTheSameWayForASeed) {
  std::vector<std::string> first = PlayThrough(2, 7);
  ASSERT_EQ(first.size(), 2u);
  // The first level teaches steering: a bot that loses it no longer steers or reads the track.
  EXPECT_EQ(first[0].rfind("level 1: win,", 0), 0u) << first[0];
  EXPECT_EQ(first[1].rfind("level 2: ", 0), 0u) << first[1];
  EXPECT_EQ(PlayThrough(2, 7), first);
}

}  // namespace
