#include "engine/render/letterbox.h"

#include <gtest/gtest.h>

namespace {

using engine::Letterbox;
using engine::Vec2;

struct FitCase {
  int width, height;                 // window and framebuffer alike
  int x, y, areaWidth, areaHeight;   // the expected game area
};

class LetterboxFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(LetterboxFitTest, TheGameAreaIsTheLargestCentred9By16) {
  const FitCase& c = GetParam();
  Letterbox box = Letterbox::Fit(c.width, c.height);
  EXPECT_EQ(box.x, c.x);
  EXPECT_EQ(box.y, c.y);
  EXPECT_EQ(box.width, c.areaWidth);
  EXPECT_EQ(box.height, c.areaHeight);
}

INSTANTIATE_TEST_SUITE_P(Windows, LetterboxFitTest,
                         ::testing::Values(FitCase{540, 960, 0, 0, 540, 960},       // the default window
                                           FitCase{1080, 1920, 0, 0, 1080, 1920},   // a phone
                                           FitCase{1280, 960, 370, 0, 540, 960},    // a landscape desktop
                                           FitCase{540, 1200, 0, 120, 540, 960},    // taller than 9:16
                                           FitCase{541, 960, 0, 0, 540, 960},       // a pixel too wide
                                           FitCase{1, 1, 0, 0, 1, 1}));             // never empty

TEST(LetterboxTest, WindowPointsMapIntoTheGameAreaFromItsBottomLeft) {
  Letterbox box = Letterbox::Fit(1280, 960);  // area 540 × 960 at x = 370
  EXPECT_EQ(box.WindowToGameArea({370, 960}), Vec2(0, 0));   // bottom-left corner of the area
  EXPECT_EQ(box.WindowToGameArea({910, 0}), Vec2(540, 960));  // top-right corner
  EXPECT_EQ(box.WindowToGameArea({640, 480}), Vec2(270, 480));
  EXPECT_TRUE(box.Contains(box.WindowToGameArea({640, 480})));
  EXPECT_FALSE(box.Contains(box.WindowToGameArea({100, 480})));  // on the left bar
  EXPECT_FALSE(box.Contains(box.WindowToGameArea({1200, 480})));
  EXPECT_FALSE(box.Contains({540, 100}));  // the right edge is outside
}

TEST(LetterboxTest, HighDensityWindowsMapWindowCoordinatesToFramebufferPixels) {
  // Window coordinates are half the framebuffer's pixels, with bars above and below.
  Letterbox box = Letterbox::Fit(540, 1060, 1080, 2120);
  EXPECT_EQ(box.width, 1080);
  EXPECT_EQ(box.height, 1920);
  EXPECT_EQ(box.y, 100);
  EXPECT_EQ(box.WindowToGameArea({270, 530}), Vec2(540, 960));
  EXPECT_EQ(box.WindowToGameArea({0, 1010}), Vec2(0, 0));
  EXPECT_EQ(box.GameAreaSize(), Vec2(1080, 1920));
}

}  // namespace
