// The bot playing the shipped levels, headless, as `stylerun --headless --autoplay` does.
#include <gtest/gtest.h>

#include <cstddef>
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

}  // namespace
