// Hiding and showing a group of interface elements.
#include "game/utility/toggle_hide_ui.h"

#include <gtest/gtest.h>

#include "engine/frame/frame_driver.h"
#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

using Verdane::Utility::ToggleHideUI;

namespace {

// A panel with a child and a grandchild, and the toggle's own button with its label.
class ToggleHideUITest : public ::testing::Test {
 protected:
  void SetUp() override {
    // This colour differs from both the hidden and the shown colour, so either change can be seen.
    buttonImage.color = {0.2f, 0.4f, 0.6f, 0.8f};
    // The list includes the button that carries the toggle itself, which is treated differently
    // from the panel.
    toggle.images = {panel, button};
  }

  engine::FrameDriver driver;
  engine::Scene& scene = driver.GetScene();
  engine::GameObject& panel = scene.CreateObject("Panel");
  engine::GameObject& child = scene.CreateObject("Child", &panel.GetTransform());
  engine::GameObject& grandchild = scene.CreateObject("Grandchild", &child.GetTransform());
  engine::GameObject& button = scene.CreateObject("Hide Button");
  engine::Image& buttonImage = button.AddComponent<engine::Image>();
  engine::GameObject& caption = scene.CreateObject("Caption", &button.GetTransform());
  engine::Text& label = caption.AddComponent<engine::Text>();
  ToggleHideUI& toggle = button.AddComponent<ToggleHideUI>();
};

TEST_F(ToggleHideUITest, HidingDeactivatesEachElementDownItsHierarchyAndClearsItsOwnObject) {
  // The state starts as true, so the first toggle hides.
  toggle.Toggle();
  EXPECT_FALSE(toggle.state);
  EXPECT_FALSE(panel.ActiveSelf());
  EXPECT_FALSE(child.ActiveSelf());
  EXPECT_FALSE(grandchild.ActiveSelf());
  // The toggle's own object stays active and is hidden by colour instead: its image and the label
  // below it become fully transparent.
  EXPECT_TRUE(button.ActiveSelf());
  EXPECT_EQ(buttonImage.color, engine::Rgba(0, 0, 0, 0));
  EXPECT_EQ(label.color, engine::Rgba(0, 0, 0, 0));
}

TEST_F(ToggleHideUITest, ToggleTwiceReturnsEveryElementToItsFirstState) {
  toggle.Toggle();
  toggle.Toggle();
  EXPECT_TRUE(toggle.state);
  EXPECT_TRUE(panel.ActiveInHierarchy());
  EXPECT_TRUE(grandchild.ActiveInHierarchy());
  // Showing writes fixed colours, opaque white for the image and opaque black for the text. The
  // colour given in SetUp is not restored.
  EXPECT_EQ(buttonImage.color, engine::Rgba(1, 1, 1, 1));
  EXPECT_EQ(label.color, engine::Rgba(0, 0, 0, 1));
}

TEST_F(ToggleHideUITest, ShowingActivatesADeactivatedGrandchild) {
  grandchild.SetActive(false);
  // The state is already true here, yet the call still walks the hierarchy and switches on a
  // grandchild that was turned off separately.
  toggle.SetState(true);
  EXPECT_TRUE(grandchild.ActiveInHierarchy());
}

TEST_F(ToggleHideUITest, SetStateStoresItsArgumentAsItComesSoTrueShows) {
  // The argument is the new state and not a request to hide: false deactivates the panel and true
  // activates it again.
  toggle.SetState(false);
  EXPECT_FALSE(panel.ActiveSelf());
  toggle.SetState(true);
  EXPECT_TRUE(toggle.state);
  EXPECT_TRUE(panel.ActiveSelf());
}

}  // namespace
