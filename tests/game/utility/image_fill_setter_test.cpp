// The image fill setter: values in the caller's units, tweened or set at once.
#include "game/utility/image_fill_setter.h"

#include <gtest/gtest.h>

#include "engine/frame/frame_driver.h"
#include "engine/scene/scene.h"
#include "engine/tween/ease.h"
#include "engine/tween/tweens.h"

using Verdane::Utility::ImageFillSetter;

namespace {

constexpr float DT = 0.05f;

class ImageFillSetterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    image.SetFillAmount(0.0f);
    setter.image = image;
    // Callers give percentages: a value is divided by 100 to become a fill between 0 and 1.
    setter.scaleFactor = 100.0f;
  }

  engine::FrameDriver driver;
  engine::Tweens& tweens = driver.AddModule<engine::Tweens>();
  engine::GameObject& bar = driver.GetScene().CreateObject("Bar");
  engine::Image& image = bar.AddComponent<engine::Image>();
  ImageFillSetter& setter = bar.AddComponent<ImageFillSetter>();
};

// The tween lasts 0.25 s, five frames of 0.05 s. After one frame it is a fifth of the way in time,
// so the fill is 0.5 times the eased 0.2.
TEST_F(ImageFillSetterTest, SetFillTweensToTheScaledValueOverTheFillDuration) {
  setter.SetFill(50.0f);
  driver.Step(DT);
  EXPECT_NEAR(image.FillAmount(), 0.5f * engine::Evaluate(engine::DEFAULT_EASE, 0.2f), 1e-5f);
  driver.Run(3, DT);
  // Four frames reach 0.2 s, so the fill must still be short of its goal.
  EXPECT_LT(image.FillAmount(), 0.5f);
  driver.Step(DT);  // 0.25 s
  EXPECT_FLOAT_EQ(image.FillAmount(), 0.5f);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(ImageFillSetterTest, ASecondCallStopsTheFirstTweenWhereItIsAndStartsFromThere) {
  setter.SetFill(100.0f);
  driver.Run(2, DT);
  float reached = image.FillAmount();
  setter.SetFill(0.0f);
  // A count of one shows that the first tween was stopped; two would fight over the same fill.
  EXPECT_EQ(tweens.ActiveCount(), 1u);
  driver.Step(DT);
  // The new tween runs from the reached fill down to 0, so what remains is that fill times one
  // minus the eased fifth.
  EXPECT_NEAR(image.FillAmount(), reached * (1.0f - engine::Evaluate(engine::DEFAULT_EASE, 0.2f)), 1e-5f);
  driver.Run(4, DT);
  EXPECT_FLOAT_EQ(image.FillAmount(), 0.0f);
}

TEST_F(ImageFillSetterTest, SetFillNoTweenSetsTheScaledValueAtOnce) {
  setter.SetFillNoTween(25.0f);
  EXPECT_FLOAT_EQ(image.FillAmount(), 0.25f);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

// Dividing by a zero factor has no usable result, so both setters must leave the 0.4 alone. Ten
// frames give a wrongly started tween twice its duration to show itself.
TEST_F(ImageFillSetterTest, AScaleFactorOfZeroLeavesTheFillAsItIs) {
  image.SetFillAmount(0.4f);
  setter.scaleFactor = 0.0f;
  setter.SetFill(50.0f);
  setter.SetFillNoTween(50.0f);
  driver.Run(10, DT);
  EXPECT_FLOAT_EQ(image.FillAmount(), 0.4f);
}

TEST_F(ImageFillSetterTest, TheEditorFillsInTheImageOnItsObject) {
  // Undoes the assignment from SetUp, so the image found afterwards can only come from OnValidate.
  setter.image = nullptr;
  setter.OnValidate();
  EXPECT_EQ(setter.image.Get(), &image);
}

}  // namespace
