/*
 * Covers what the interactions have in common, first on plain ones and then on the two input
 * games, which are run through the same checks by way of a small table. Enabling a game may hand
 * its tutorial type to the overlay, starts the fade in and lets the game turn with the camera;
 * disabling starts the fade out, and the game counts as enabled until that is over. Time moves
 * only when a test steps the driver, so opacities can be predicted frame by frame.
 */
#include "game/challenges/task_interaction.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/quat.h"
#include "engine/core/rgba.h"
#include "engine/core/vec3.h"
#include "engine/ui/image.h"
#include "game/challenges/tap_tap_interaction.h"
#include "game/challenges/task_control_bar_interaction.h"
#include "interaction_fixture.h"
#include "support/expect_near.h"

using ::testing::ElementsAre;
using ::testing::FloatNear;
using ::testing::Pointwise;

namespace test {
namespace {

// Looks at the image's own object, which can be on or off independently of the object that carries
// the overlay.
bool OverlayShown(const TutorialManager& overlay) { return overlay.image->GetGameObject().ActiveSelf(); }

TEST_F(InteractionTest, APlainInteractionCompletesOnItsFirstPoll) {
  TaskInteraction& game = Ready("minigames/silent");
  EXPECT_FALSE(game.Enabled()) << "off until the task enables it";
  Begin(game, Style("styles/karate"), Style("styles/boxing"));
  EXPECT_THAT(poller.results, ElementsAre(Result::Complete));
  EXPECT_TRUE(game.Enabled());
  game.Disable();
  EXPECT_FALSE(game.Enabled());
}

TEST_F(InteractionTest, ATutorialTypeIsShownOnEnableAndTheOverlaysOwnIsPutBackOnDisable) {
  for (bool overlayActive : {true, false}) {
    SCOPED_TRACE(overlayActive ? "overlay active" : "overlay inactive");
    overlay->GetGameObject().SetActive(overlayActive);
    // The image is hidden first, so that seeing it afterwards proves that Enable showed it,
    // whether or not the overlay's own object is active.
    overlay->image->GetGameObject().SetActive(false);
    TaskInteraction& game = Ready("minigames/plain");
    game.Enable(Style("styles/karate"), Style("styles/karate"));
    EXPECT_EQ(overlay->tutorialType.Get(), Tutorial("tutorials/tap"));
    EXPECT_TRUE(OverlayShown(*overlay));
    EXPECT_EQ(overlay->image->sprite.Get(), db.Find<engine::Sprite>("sprites/tap-1"));
    game.Disable();
    EXPECT_EQ(overlay->tutorialType.Get(), Tutorial("tutorials/swipe"));
  }
}

TEST_F(InteractionTest, WithoutATutorialTypeTheOverlayIsLeftAlone) {
  TaskInteraction& game = Ready("minigames/silent");
  // With the overlay's type cleared as well, Disable has nothing to put back and must leave it
  // null.
  overlay->tutorialType = nullptr;
  game.Enable(Style("styles/karate"), Style("styles/karate"));
  EXPECT_FALSE(OverlayShown(*overlay));
  game.Disable();
  EXPECT_EQ(overlay->tutorialType.Get(), nullptr);
}

// What both input games share: their two sprites, fades, facing the camera, the overlay.
struct Game {
  const char* file;
  const char* first;  // the two sprites that fade together
  const char* second;
};
const Game GAMES[] = {{"minigames/tap-tap", "Back", "Mask/Front"}, {"minigames/control-bar", "Bar", "Pointer"}};

// The fade time is a field of each game class and not of their base, hence the casts. An
// interaction of neither class is left unchanged without notice, so a new entry in the table needs
// a branch here.
void SetFadeTime(TaskInteraction& game, float seconds) {
  if (auto* tapTap = dynamic_cast<TapTapInteraction*>(&game)) tapTap->fadeTime = seconds;
  if (auto* controlBar = dynamic_cast<TaskControlBarInteraction*>(&game)) controlBar->fadeTime = seconds;
}

TEST_F(InteractionTest, BothSpritesStartAsClearWhite) {
  for (const Game& g : GAMES) {
    SCOPED_TRACE(g.file);
    // Placed without stepping a frame, so the sprites must already be clear before the game is
    // first updated.
    TaskInteraction& game = Place(g.file);
    EXPECT_EQ(Sprite(game, g.first).color, engine::Rgba(1, 1, 1, 0));
    EXPECT_EQ(Sprite(game, g.second).color, engine::Rgba(1, 1, 1, 0));
  }
}

TEST_F(InteractionTest, BothSpritesFadeInAndOutOverTheFadeTimeAndTheGameSwitchesOffAtTheEnd) {
  for (const Game& g : GAMES) {
    SCOPED_TRACE(g.file);
    TaskInteraction& game = Ready(g.file);
    SetFadeTime(game, 0.25f);
    std::vector<float> opacity;
    std::vector<bool> enabled;
    // Takes one sample of opacity and enabled state, and checks along the way that both sprites
    // stay in step and that the fade leaves red at full.
    auto record = [&] {
      EXPECT_EQ(Sprite(game, g.first).color, Sprite(game, g.second).color);
      EXPECT_EQ(Sprite(game, g.first).color.r, 1.0f);
      opacity.push_back(Sprite(game, g.first).color.a);
      enabled.push_back(game.Enabled());
    };
    // Each step of the fade moves on by the frame's time, the first one in the call.
    game.Enable(Style("styles/karate"), Style("styles/karate"));
    // A frame of 0.0625 s is a quarter of the fade time, so opacity moves by 0.25 a step. Enable
    // makes the first step itself, giving 0.25 here and 1 after three more frames; the fourth
    // frame shows that it stops there. Disable mirrors this from 0.75 down.
    record();
    for (int i = 0; i < 4; ++i) {
      driver.Step(FRAME);
      record();
    }
    game.Disable();
    record();
    for (int i = 0; i < 4; ++i) {
      driver.Step(FRAME);
      record();
    }
    EXPECT_THAT(opacity, Pointwise(FloatNear(1e-6f), {0.25f, 0.5f, 0.75f, 1.0f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f, 0.0f}));
    // The ninth sample is fully clear yet still enabled: the switch-off comes one frame after the
    // opacity has reached 0.
    EXPECT_THAT(enabled, ElementsAre(true, true, true, true, true, true, true, true, true, false));
  }
}

TEST_F(InteractionTest, AFadeTimeOfZeroSwitchesTheGameAtOnceAndLeavesTheSpritesAsTheyAre) {
  const engine::Rgba tint{0.2f, 0.4f, 0.6f, 0.5f};
  for (const Game& g : GAMES) {
    SCOPED_TRACE(g.file);
    TaskInteraction& game = Ready(g.file);
    SetFadeTime(game, 0.0f);
    // Tinting one sprite alone shows that a zero fade writes to neither: the tint must survive,
    // and the other must stay clear white rather than take it over.
    Sprite(game, g.first).SetColor(tint);
    game.Enable(Style("styles/karate"), Style("styles/karate"));
    EXPECT_TRUE(game.Enabled());
    driver.Step(FRAME);
    game.Disable();
    EXPECT_FALSE(game.Enabled());
    driver.Step(FRAME);
    EXPECT_EQ(Sprite(game, g.first).color, tint);
    EXPECT_EQ(Sprite(game, g.second).color, engine::Rgba(1, 1, 1, 0));
  }
}

TEST_F(InteractionTest, WhileEnabledTheGameFacesAwayFromTheMainCameraTurningAboutTheVerticalOnly) {
  // Under a tilted parent, so the world rotation is what is set.
  engine::GameObject& holder = scene.CreateObject("Task");
  holder.GetTransform().SetRotation(engine::Quat::Euler(30, 0, 10));
  const engine::Vec3 at{2, 1, 5};
  // The expected forward is the game's position minus the camera's, with y dropped and the length
  // made 1. For the second camera that is (0, 4, -4), which flattens to (0, 0, -1).
  struct Case {
    engine::Vec3 camera;
    engine::Vec3 forward;
  } cases[] = {
      {{0, 10, 0}, engine::Vec3(2, 0, 5).Normalized()},
      {{2, -3, 9}, {0, 0, -1}},
      {{7, 1, 5}, {-1, 0, 0}},
  };
  for (const Game& g : GAMES) {
    SCOPED_TRACE(g.file);
    TaskInteraction& game = Place(g.file, at, &holder.GetTransform());
    driver.Step(FRAME);
    camera.GetTransform().SetPosition(cases[0].camera);
    driver.Step(FRAME);
    // The camera has moved and a frame has passed, but the game is not enabled yet, so it must
    // still lean with its tilted parent.
    ExpectNear(game.GetTransform().Up(), holder.GetTransform().Up());
    game.Enable(Style("styles/karate"), Style("styles/karate"));
    for (const Case& k : cases) {
      camera.GetTransform().SetPosition(k.camera);
      driver.Step(FRAME);
      ExpectNear(game.GetTransform().Forward(), k.forward);
      ExpectNear(game.GetTransform().Up(), engine::Vec3::Up());
    }
  }
}

TEST_F(InteractionTest, AfterAnInputGameIsDisabledTheOverlayKeepsItsTutorialType) {
  for (const Game& g : GAMES) {
    SCOPED_TRACE(g.file);
    // The game of the previous round has left its own type on the overlay, so the starting type is
    // set again for each entry.
    overlay->tutorialType = Tutorial("tutorials/swipe");
    TaskInteraction& game = Ready(g.file);
    game.Enable(Style("styles/karate"), Style("styles/karate"));
    EXPECT_TRUE(OverlayShown(*overlay));
    game.Disable();
    // Long enough for the fade out to finish, so the type is checked after the game has really
    // switched off and not merely after the call.
    driver.Run(10, FRAME);
    EXPECT_EQ(overlay->tutorialType.Get(), Tutorial("tutorials/tap"));
    EXPECT_FALSE(game.Enabled());
  }
}

}  // namespace
}  // namespace test
