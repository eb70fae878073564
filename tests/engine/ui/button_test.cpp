/*
 * Drives a Button by direct calls and records what its listeners hear, in order. The fixture puts
 * the button on an image and logs press, release and click as words, so each test can compare a
 * whole sequence. Other tests check how the button's state changes the sprite and colour the image
 * shows without changing the image's own, and that Click can be called by name.
 */
#include "engine/ui/button.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui_fixture.h"

using engine::Button;
using engine::SelectionState;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class ButtonTest : public ::testing::Test, protected test::InterfaceFixture {
 protected:
  engine::Image& image = AddImage("pause", {0, 0}, {100, 100});
  Button& button = image.GetGameObject().AddComponent<Button>();
  // The image refers to these sprites by address, as the comparisons with &up show, so they are
  // members that last through the test.
  engine::Sprite up, down, off;
  std::vector<std::string> heard;

  ButtonTest() {
    image.sprite = up;
    button.AddPressListener([this] { heard.push_back("press"); });
    button.AddReleaseListener([this] { heard.push_back("release"); });
    button.AddClickListener([this] { heard.push_back("click"); });
  }
};

TEST_F(ButtonTest, AReleaseOverAPressedButtonIsAClick) {
  button.Press();
  EXPECT_EQ(button.State(), SelectionState::Pressed);
  button.Release();
  EXPECT_THAT(heard, ElementsAre("press", "release", "click"));
  heard.clear();
  button.Release();  // not pressed any more
  EXPECT_THAT(heard, IsEmpty());
  button.Press();
  // Ends the press like a release, but without the click.
  button.Cancel();
  EXPECT_THAT(heard, ElementsAre("press", "release"));
}

TEST_F(ButtonTest, ANonInteractableButtonIgnoresPressesButHearsTheEndOfOneAlreadyDown) {
  button.Press();
  button.SetInteractable(false);
  // The button was disabled while down: its listeners still get the release that pairs with their
  // press, but no click.
  button.Release();
  EXPECT_THAT(heard, ElementsAre("press", "release"));
  heard.clear();
  button.Press();
  button.Click();
  EXPECT_THAT(heard, IsEmpty());
  EXPECT_EQ(button.State(), SelectionState::Disabled);
}

TEST_F(ButtonTest, SpriteSwapShowsTheStateSpriteOverTheImagesOwn) {
  button.transition = engine::ButtonTransition::SpriteSwap;
  button.spriteState.pressedSprite = down;
  button.spriteState.disabledSprite = off;
  button.Press();
  EXPECT_EQ(image.ActiveSprite(), &down);
  EXPECT_EQ(image.sprite.Get(), &up);
  button.Release();  // selected: no sprite of its own
  EXPECT_EQ(image.ActiveSprite(), &up);
  button.SetInteractable(false);
  EXPECT_EQ(image.ActiveSprite(), &off);
  button.SetInteractable(true);
  EXPECT_EQ(image.ActiveSprite(), &up);
}

TEST_F(ButtonTest, ColourTintTintsTheDrawnColourOnly) {
  image.color = {1, 0.5f, 1, 1};
  button.Press();
  EXPECT_EQ(image.color, (engine::Rgba{1, 0.5f, 1, 1}));
  // The tint multiplies the image's own colour: 0.78 × 1 and 0.78 × 0.5 = 0.39. No transition was
  // chosen, so tinting is the default.
  EXPECT_FLOAT_EQ(image.DrawnColor().r, 0.78f);
  EXPECT_FLOAT_EQ(image.DrawnColor().g, 0.39f);
}

TEST_F(ButtonTest, ClickIsOfferedForBindingByName) {
  const engine::OperationInfo* click = button.Type().FindOperation("Click", nullptr);
  ASSERT_NE(click, nullptr);
  click->invoke(button, nullptr);
  // One Click call stands for a whole press, so listeners for press and release hear it too.
  EXPECT_THAT(heard, ElementsAre("press", "release", "click"));
}

}  // namespace
