#include "game/challenges/task_control_bar_interaction.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "interaction_fixture.h"

using ::testing::Each;

namespace test {
namespace {

class ControlBarTest : public InteractionTest {
 protected:
  TaskControlBarInteraction& StartGame(const char* characterStyle) {
    auto& game = Ready<TaskControlBarInteraction>("minigames/control-bar");
    Begin(game, Style("styles/karate"), Style(characterStyle));
    return game;
  }
  static engine::Transform& Pointer(const TaskControlBarInteraction& game) { return game.pointer->GetTransform(); }
  static float PointerX(const TaskControlBarInteraction& game) { return Pointer(game).LocalPosition().x; }
  // Runs frames without a touch until the one in which a tap lands, and hands back its poll.
  Result TapInFrame(int frame) {
    EXPECT_THAT(Steps(frame - 1), Each(Result::None));
    Tap();
    return Step();
  }
};

// With the defaults the phase moves on by 0.8 a second, 0.05 a frame; with another style
// than the task's twice that.
TEST_F(ControlBarTest, ThePointerSweepsToAndFroEasedAtBothEnds) {
  struct Case {
    const char* characterStyle;
    std::vector<std::pair<int, float>> xAfterFrames;  // from -1 at phase 0 to 1 at phase 1
  } cases[] = {
      {"styles/karate", {{0, -1}, {5, -0.6875f}, {10, 0}, {20, 1}, {25, 0.6875f}, {30, 0}, {40, -1}}},
      {"styles/boxing", {{0, -1}, {5, 0}, {10, 1}, {15, 0}, {20, -1}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.characterStyle);
    auto& game = StartGame(k.characterStyle);
    int frame = 0;
    for (auto [at, x] : k.xAfterFrames) {
      Steps(at - frame);
      frame = at;
      EXPECT_NEAR(PointerX(game), x, 1e-4f) << "after " << at << " frames";
      EXPECT_EQ(Pointer(game).LocalPosition().y, 0.5f);
    }
  }
}

// The zone is the phase strictly between 0.4 and 0.6, on the way there and back.
TEST_F(ControlBarTest, ATapInTheMiddleCompletesAndOneElsewhereIsAMiss) {
  struct Case {
    const char* characterStyle;
    int tapFrame;
    Result result;
  } cases[] = {
      {"styles/karate", 2, Result::Hit},       {"styles/karate", 7, Result::Hit},
      {"styles/karate", 9, Result::Complete},  {"styles/karate", 10, Result::Complete},
      {"styles/karate", 11, Result::Complete}, {"styles/karate", 13, Result::Hit},
      {"styles/karate", 30, Result::Complete}, {"styles/boxing", 1, Result::Hit},
      {"styles/boxing", 5, Result::Complete},  {"styles/boxing", 7, Result::Hit},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.characterStyle) + " frame " + std::to_string(k.tapFrame));
    StartGame(k.characterStyle);
    EXPECT_EQ(TapInFrame(k.tapFrame), k.result);
  }
}

// A miss at phase 0.1 fades the bar out (0.15 s, about three frames), which stops the
// pointer, and brings it back from the left end one task-hit time of the character's style
// after the tap.
TEST_F(ControlBarTest, AMissFadesTheBarOutAndRestartsThePointerFromTheLeftAfterTheHitTime) {
  struct Case {
    const char* characterStyle;
    std::vector<bool> enabled;  // frame by frame after the miss
    std::vector<bool> atLeft;
  } cases[] = {
      {"styles/karate",
       {true, true, false, false, false, false, false, true, true},
       {false, false, false, false, false, false, false, true, false}},
      {"styles/boxing", {true, true, false, true, true}, {false, false, false, true, false}},
      {"", {true, true}, {true, false}},  // no style: no time to wait
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.characterStyle);
    auto& game = StartGame(k.characterStyle);
    ASSERT_EQ(TapInFrame(2), Result::Hit);
    EXPECT_NEAR(game.bar->color.a, 1.0f - FRAME / game.fadeTime, 1e-6f) << "the fade out starts in the tap's frame";
    std::vector<bool> enabled, atLeft;
    std::optional<float> stoppedAt;
    for (std::size_t f = 0; f < k.enabled.size(); ++f) {
      EXPECT_EQ(Step(), Result::None);
      enabled.push_back(game.Enabled());
      atLeft.push_back(PointerX(game) == -1.0f);
      if (!game.Enabled()) {
        if (!stoppedAt) stoppedAt = PointerX(game);
        EXPECT_EQ(PointerX(game), *stoppedAt) << "the pointer stands while the bar is off";
        EXPECT_EQ(game.bar->color.a, 0.0f);
        EXPECT_EQ(game.pointer->color.a, 0.0f);
      }
    }
    EXPECT_EQ(enabled, k.enabled);
    EXPECT_EQ(atLeft, k.atLeft);
    EXPECT_GT(game.bar->color.a, 0.0f) << "fading in again";
  }
}

TEST_F(ControlBarTest, TapsWithinTheHitTimeOfAnAcceptedOneAreHeldBackAndTheFifthMissCompletes) {
  auto& game = StartGame("styles/karate");
  EXPECT_EQ(TapInFrame(2), Result::Hit) << "the first tap is never held back";
  // 0.1875 s after the miss: within karate's 0.5 s.
  EXPECT_EQ(TapInFrame(3), Result::None);
  EXPECT_EQ(Step(), Result::None);
  // The pointer is back at the left end in the 8th frame after the miss.
  EXPECT_THAT(Steps(4), Each(Result::None));
  for (int miss = 2; miss <= 5; ++miss) {
    SCOPED_TRACE(miss);
    EXPECT_EQ(TapInFrame(2), miss < 5 ? Result::Hit : Result::Complete);
    if (miss < 5) {
      EXPECT_THAT(Steps(8), Each(Result::None));
    }
  }
  EXPECT_TRUE(game.Enabled()) << "a completing miss leaves the bar to the task";
  EXPECT_THAT(Steps(10), Each(Result::None));
  EXPECT_TRUE(game.Enabled());
}

TEST_F(ControlBarTest, EnableStartsAFreshRunWithNoTapHeldBack) {
  auto& game = StartGame("styles/karate");
  ASSERT_EQ(TapInFrame(2), Result::Hit);
  Step();
  game.Enable(Style("styles/karate"), Style("styles/karate"));
  EXPECT_EQ(PointerX(game), -1.0f);
  EXPECT_EQ(TapInFrame(2), Result::Hit);
}

}  // namespace
}  // namespace test
