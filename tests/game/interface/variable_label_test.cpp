// The label that shows a whole-number variable.
#include <gtest/gtest.h>

#include "engine/frame/frame_driver.h"
#include "engine/scene/scene.h"
#include "engine/ui/text.h"
#include "game/interface/variable_label.h"

namespace {

// The object is off while its parts are added and wired, so switching it on is the first time the
// label can show a fully wired value. No frame is stepped anywhere in this case: the text must
// follow each change at once.
TEST(VariableLabelTest, ShowsTheValueWhenEnabledAndAtEveryChangeWhileEnabled) {
  SharedVariable<int> multiplier;
  multiplier.SetValue(3);
  engine::FrameDriver driver;
  engine::GameObject& object = driver.GetScene().CreateObject("Multiplier");
  object.SetActive(false);
  engine::Text& text = object.AddComponent<engine::Text>();
  VariableLabel& label = object.AddComponent<VariableLabel>();
  label.variable = multiplier;
  label.label = text;
  label.format = "x{0}";

  object.SetActive(true);
  EXPECT_EQ(text.text, "x3");
  multiplier.SetValue(7);
  EXPECT_EQ(text.text, "x7");

  object.SetActive(false);
  // No change follows the switch back on, so x9 can only come from the label reading the variable
  // afresh when it is enabled.
  multiplier.SetValue(9);
  EXPECT_EQ(text.text, "x7");  // not listening while off
  object.SetActive(true);
  EXPECT_EQ(text.text, "x9");
}

TEST(VariableLabelTest, WithoutAVariableShowsZeroAndWithoutALabelDoesNothing) {
  engine::FrameDriver driver;
  engine::GameObject& object = driver.GetScene().CreateObject("Multiplier");
  engine::Text& text = object.AddComponent<engine::Text>();
  VariableLabel& label = object.AddComponent<VariableLabel>();
  label.label = text;
  // ShowValue is called directly, with no frame run and the format left at its default; the
  // missing variable counts as 0.
  label.ShowValue();
  EXPECT_EQ(text.text, "0");
  label.label = nullptr;
  label.ShowValue();  // no label to write to: nothing happens
  EXPECT_EQ(text.text, "0");
}

}  // namespace
