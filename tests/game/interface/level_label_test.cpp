// The level label and the pressed button's caption shift.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/frame/frame_driver.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/interface/button_pressed_displacement.h"
#include "game/interface/update_label_behaviour.h"

using Verdane::ButtonPressedDisplacement;

namespace {

// Checks two small interface components on objects built in a frame driver's scene. The label
// tests feed a shared number and an optional hide constant into the behaviour and read back what
// the text component holds. The caption tests run one frame first, so the child caption has a
// resting position, then compare its local position after presses and releases. Each test gets a
// fresh fixture, so no state carries over.
class LevelLabelTest : public ::testing::Test {
 protected:
  SharedVariable<int> level;
  engine::FrameDriver driver;
  engine::GameObject& object = driver.GetScene().CreateObject("LevelLabel");
  engine::Text& text = object.AddComponent<engine::Text>();
  UpdateLabelBehaviour& label = object.AddComponent<UpdateLabelBehaviour>();

  void SetUp() override {
    label.label = text;
    label.levelPlaying = level;
  }
};

TEST_F(LevelLabelTest, ShowLabelWritesThePrefixASpaceAndTheNumber) {
  struct Case {
    const char* prefix;
    int number;
    const char* text;
  } cases[] = {{"level", 12, "level 12"}, {"", 5, " 5"}, {"Level", -3, "Level -3"}, {"level", 0, "level 0"}};
  for (const Case& c : cases) {
    label.prependLabel = c.prefix;
    level.SetValue(c.number);
    label.ShowLabel();
    EXPECT_EQ(text.text, c.text);
  }
}

TEST_F(LevelLabelTest, WithoutTheVariableTheErrorNamesTheFieldAndTheLabelsObject) {
  // Clearing the reference leaves ShowLabel no number to read, so it writes a fixed error text
  // instead and logs exactly one error.
  label.levelPlaying = nullptr;
  engine::LogCapture log;
  label.ShowLabel();
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(log.Entries()[0].level, engine::LogLevel::Error);
  EXPECT_NE(log.Entries()[0].message.find("levelPlaying"), std::string::npos);
  EXPECT_NE(log.Entries()[0].message.find("\"LevelLabel\""), std::string::npos);
  EXPECT_EQ(text.text, "Error:nullRef");
}

TEST_F(LevelLabelTest, HideLabelBlanksOnlyWhenTheConstantSaysSo) {
  struct Case {
    const char* name;
    bool assigned;
    bool value;
    const char* text;
  } cases[] = {{"true", true, true, ""}, {"false", true, false, "level 3"}, {"missing", false, false, "level 3"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SharedConstant<bool> hide(c.value);
    // An absent constant counts as false, so the text stays. ShowLabel runs before HideLabel in
    // each round so that there is a "level 3" to blank.
    label.isToHideAtLevelEnd = c.assigned ? engine::Ref<SharedConstant<bool>>(hide) : nullptr;
    level.SetValue(3);
    label.ShowLabel();
    label.HideLabel();
    EXPECT_EQ(text.text, c.text);
  }
}

class CaptionTest : public ::testing::Test {
 protected:
  engine::FrameDriver driver;
  engine::GameObject& object = driver.GetScene().CreateObject("Button");
  engine::Image& image = object.AddComponent<engine::Image>();
  engine::Button& button = object.AddComponent<engine::Button>();
  ButtonPressedDisplacement& shift = object.AddComponent<ButtonPressedDisplacement>();
  engine::GameObject& caption = driver.GetScene().CreateObject("Caption", &object.GetTransform());
  engine::RectTransform& rect = caption.AddComponent<engine::RectTransform>();

  void SetUp() override {
    caption.GetTransform().SetLocalPosition({10, 20, 3});
    shift.textRect = rect;
    shift.offsetX = 2;
    // The caption is placed before this frame runs, which makes (10, 20, 3) the resting position
    // that both moves refer to.
    driver.Step(0.1f);
  }
  engine::Vec3 Caption() const { return caption.GetTransform().LocalPosition(); }
};

TEST_F(CaptionTest, DownShiftsFromTheRestingPositionOnceAndUpReturns) {
  // Only offsetX is set here, so x goes from 10 to 12, while the component's own vertical offset
  // takes y from 20 to 16. The depth of 3 is kept.
  shift.Down();
  EXPECT_EQ(Caption(), engine::Vec3(12, 16, 3));
  shift.Down();
  EXPECT_EQ(Caption(), engine::Vec3(12, 16, 3)) << "both moves start from the resting position";
  shift.Up();
  EXPECT_EQ(Caption(), engine::Vec3(10, 20, 3));
}

// Interactability is checked on each call. An Up that arrives while the button is disabled is
// dropped, not remembered, so the caption returns only with the second Up, after the button is
// enabled again.
TEST_F(CaptionTest, ANonInteractableButtonIgnoresBothSoAPressedCaptionStaysDown) {
  shift.Down();
  button.SetInteractable(false);
  shift.Up();
  EXPECT_EQ(Caption(), engine::Vec3(12, 16, 3));
  button.SetInteractable(true);
  shift.Up();
  button.SetInteractable(false);
  shift.Down();
  EXPECT_EQ(Caption(), engine::Vec3(10, 20, 3));
}

}  // namespace
