// The bot playing the shipped levels, headless, as `stylerun --headless --autoplay` does.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/stylerun/autoplay_bot.h"
#include "app/stylerun/fresh_player.h"
#include "app/stylerun/game_session.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

// One playthrough of the first `levels` levels from a fresh player's start; the result lines.
std::vector<std::string> PlayThrough(int levels, uint64_t seed, const app::PlayerLimits& limits = {}) {
  test::TempFolder folder;
  app::GameSession session(test::FreshPlayer(folder, seed), nullptr, nullptr);
  EXPECT_TRUE(session.Problems().empty()) << session.Problems().front();
  if (!session.Booted()) return {};
  app::AutoplayBot bot(session.Driver(), session.Data(), levels, seed, limits);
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

// Every level holds what the bot must get right to win it: the first steering, the second a
// fight that the wrong style loses, the later ones tasks whose mini-games only end when
// tapped, and every one the score section whose landing is the win.
TEST(AutoplayTest, TheBotWinsEveryLevelForSeedOneAndTheSameSeedPlaysTheSameWay) {
  std::vector<std::string> first = PlayThrough(5, 1);
  ASSERT_EQ(first.size(), 5u);
  for (std::size_t i = 0; i < first.size(); ++i) {
    std::string start = "level " + std::to_string(i + 1) + ": win,";
    EXPECT_EQ(first[i].rfind(start, 0), 0u) << first[i];
    EXPECT_NE(first[i].find(", tile "), std::string::npos) << first[i];
  }
  EXPECT_EQ(PlayThrough(5, 1), first);
}

// A player takes a moment before the first touch, by the seed: level 1, which has no fight
// or mini-game to vary it, plays differently for another seed too.
TEST(AutoplayTest, AnotherSeedPlaysTheFirstLevelAnotherWay) {
  std::vector<std::string> one = PlayThrough(1, 1);
  std::vector<std::string> two = PlayThrough(1, 2);
  ASSERT_EQ(one.size(), 1u);
  ASSERT_EQ(two.size(), 1u);
  EXPECT_EQ(one[0].rfind("level 1: win,", 0), 0u) << one[0];
  EXPECT_EQ(two[0].rfind("level 1: win,", 0), 0u) << two[0];
  EXPECT_NE(one[0], two[0]);
}

// The seconds at the end of a result line.
double Seconds(const std::string& line) { return std::atof(line.substr(line.rfind(", ") + 2).c_str()); }

// A profile's limits are the bot's: two seconds more before the first touch are two seconds
// more for the level, which is still won.
TEST(AutoplayTest, AProfilesFirstTouchDelayShowsInTheLevelsTime) {
  app::PlayerLimits quick;
  quick.firstTouchFramesMin = quick.firstTouchFramesMax = 0;
  app::PlayerLimits slow = quick;
  slow.firstTouchFramesMin = slow.firstTouchFramesMax = 120;
  std::vector<std::string> fast = PlayThrough(1, 1, quick);
  std::vector<std::string> late = PlayThrough(1, 1, slow);
  ASSERT_EQ(fast.size(), 1u);
  ASSERT_EQ(late.size(), 1u);
  EXPECT_EQ(late[0].rfind("level 1: win,", 0), 0u) << late[0];
  EXPECT_NEAR(Seconds(late[0]) - Seconds(fast[0]), 2.0, 0.15) << fast[0] << " / " << late[0];
}

}  // namespace
