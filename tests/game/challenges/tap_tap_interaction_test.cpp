/*
 * Plays the tap game through the shared interaction fixture: a game is made ready, begun with a
 * task style and a character style, fed touches and polled frame by frame. The poll results and
 * the x scale of the mask are checked together, since both must tell the same progress. How many
 * taps a game needs depends on whether the two styles are the same.
 */
#include "game/challenges/tap_tap_interaction.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interaction_fixture.h"
#include "support/expect_near.h"

using ::testing::Each;
using ::testing::ElementsAre;

namespace test {
namespace {

using TapTapTest = InteractionTest;

TEST_F(TapTapTest, EveryTapIsAHitThatShrinksTheFillAndTheLastRequiredOneCompletes) {
  struct Case {
    const char* taskStyle;
    const char* characterStyle;
    int taps;
  } cases[] = {
      {"styles/karate", "styles/karate", 5},
      {"styles/karate", "styles/boxing", 10},
      {"styles/karate", "variants/karate", 10},  // named alike, yet another style
      {"styles/karate", "", 10},
      {"", "", 5},  // two missing styles count as the same
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.taskStyle) + " / " + k.characterStyle);
    auto& game = Ready<TapTapInteraction>("minigames/tap-tap");
    const engine::Transform& mask = *game.mask;
    Begin(game, Style(k.taskStyle), Style(k.characterStyle));
    std::vector<Result> taps;
    for (int i = 1; i <= k.taps; ++i) {
      Tap();
      taps.push_back(Step());
      // The mask starts 2 wide and loses an equal share per tap: with 5 taps required, the second
      // leaves 1 - 2/5 = 0.6, so x is 1.2 while y and z stay put.
      const float left = 1.0f - static_cast<float>(i) / static_cast<float>(k.taps);
      ExpectNear(mask.LocalScale(), {2.0f * left, 0.5f, 3.0f}, 1e-5f);
      EXPECT_EQ(Step(), Result::None) << "the lift is no tap";
    }
    std::vector<Result> expected(static_cast<std::size_t>(k.taps - 1), Result::Hit);
    expected.push_back(Result::Complete);
    EXPECT_EQ(taps, expected);
    EXPECT_EQ(mask.LocalScale().x, 0.0f);
  }
}

TEST_F(TapTapTest, ATouchHeldOverSeveralFramesCountsOnceInTheFrameItBegan) {
  auto& game = Ready<TapTapInteraction>("minigames/tap-tap");
  Begin(game, Style("styles/karate"), Style("styles/karate"));
  EXPECT_THAT(Steps(3), Each(Result::None));
  // The finger goes down once and stays down, so the later frames must not score; one of five taps
  // takes 0.4 off the width of 2.
  touches.Down(0, TAP_POINT).Wait(5).Up(0, TAP_POINT);
  EXPECT_THAT(Steps(8), ElementsAre(Result::Hit, Result::None, Result::None, Result::None, Result::None, Result::None,
                                    Result::None, Result::None));
  EXPECT_NEAR(game.mask->LocalScale().x, 1.6f, 1e-6f);
}

}  // namespace
}  // namespace test
