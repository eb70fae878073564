// The bot's hand in the mini-games: it taps the tap-tap game to its end, hits the control
// bar's zone, and misses it now and then by its seed and its limits.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/stylerun/mini_game_player.h"
#include "game/challenges/interaction_fixture.h"
#include "game/challenges/tap_tap_interaction.h"
#include "game/challenges/task_control_bar_interaction.h"

namespace {

class MiniGamePlayerTest : public test::InteractionTest {
 protected:
  // Plays the running game until it completes; the task's polls, frame by frame.
  std::vector<test::Result> PlayToTheEnd(app::MiniGamePlayer& player) {
    std::vector<test::Result> polls;
    for (int frame = 0; frame < 2000; ++frame) {
      player.BeforeFrame(scene, TAP_POINT);
      polls.push_back(Step());
      if (polls.back() == test::Result::Complete) break;
    }
    return polls;
  }
  static long Count(const std::vector<test::Result>& polls, test::Result r) {
    return std::count(polls.begin(), polls.end(), r);
  }
};

TEST_F(MiniGamePlayerTest, TapsTheTapTapGameUntilItCompletes) {
  auto& game = Ready<TapTapInteraction>("minigames/tap-tap");
  Begin(game, Style("styles/karate"), Style("styles/boxing"));  // another style: ten taps
  app::MiniGamePlayer player(touches, 1);
  std::vector<test::Result> polls = PlayToTheEnd(player);
  EXPECT_EQ(polls.back(), test::Result::Complete);
  EXPECT_EQ(Count(polls, test::Result::Hit), game.wrongHitsRequired - 1);
}

TEST_F(MiniGamePlayerTest, TheControlBarEndsOnAHitInTheZoneAndSomeSeedsMissOnTheWay) {
  auto& game = Ready<TaskControlBarInteraction>("minigames/control-bar");
  long misses = 0;
  long forced = 0;  // games the misses ended, not a hit in the zone
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    Begin(game, Style("styles/karate"), Style("styles/karate"));
    app::MiniGamePlayer player(touches, seed);
    std::vector<test::Result> polls = PlayToTheEnd(player);
    ASSERT_EQ(polls.back(), test::Result::Complete) << "seed " << seed;
    long missed = Count(polls, test::Result::Hit);
    misses += missed;
    forced += missed + 1 >= game.wrongHitsRequired ? 1 : 0;
    game.Disable();
    Steps(20);
  }
  EXPECT_GT(misses, 0) << "the miss path is played";
  EXPECT_LT(forced, 12) << "the bot mostly aims well";
}

// A profile's miss chance decides the control bar's end: a sure hand hits at its first tap,
// one that always aims out ends the game by its misses.
TEST_F(MiniGamePlayerTest, TheMissChanceOfItsLimitsDecidesHowTheControlBarEnds) {
  auto& game = Ready<TaskControlBarInteraction>("minigames/control-bar");
  struct Case {
    float missChance;
    long missesPerGame;
  };
  for (const Case& c : {Case{0.0f, 0}, Case{1.0f, game.wrongHitsRequired - 1}}) {
    app::PlayerLimits limits;
    limits.missChance = c.missChance;
    limits.lateTapChance = 0.0f;
    for (uint64_t seed = 1; seed <= 4; ++seed) {
      Begin(game, Style("styles/karate"), Style("styles/karate"));
      app::MiniGamePlayer player(touches, seed, limits);
      std::vector<test::Result> polls = PlayToTheEnd(player);
      ASSERT_EQ(polls.back(), test::Result::Complete) << "seed " << seed;
      EXPECT_EQ(Count(polls, test::Result::Hit), c.missesPerGame) << "miss chance " << c.missChance << ", seed " << seed;
      game.Disable();
      Steps(20);
    }
  }
}

TEST_F(MiniGamePlayerTest, WithoutARunningGameItTapsNothing) {
  Ready<TapTapInteraction>("minigames/tap-tap");  // placed, not enabled
  app::MiniGamePlayer player(touches, 1);
  for (int frame = 0; frame < 10; ++frame) {
    player.BeforeFrame(scene, TAP_POINT);
    driver.Step(FRAME);
    EXPECT_TRUE(input.Touches().empty());
  }
}

}  // namespace
