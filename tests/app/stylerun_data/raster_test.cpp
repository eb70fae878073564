// The preview's raster: a shape covers exactly the pixels whose centres it holds, colours
// blend by their alpha, and nothing is drawn outside the picture.
#include "app/stylerun_data/raster.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using engine::Rgba;
using engine::Vec2;
using tool::Raster;

constexpr Rgba BLACK{0, 0, 0, 1};
constexpr Rgba RED{1, 0, 0, 1};

// Only a red byte of exactly 255 counts, so callers draw opaque RED on BLACK; a half-blended pixel
// is not covered.
int Covered(const Raster& r) {
  int count = 0;
  for (int y = 0; y < r.Height(); ++y) {
    for (int x = 0; x < r.Width(); ++x) count += r.At(x, y)[0] == 255 ? 1 : 0;
  }
  return count;
}

TEST(RasterTest, ATurnedSquareCoversThePixelCentresInsideIt) {
  Raster r(10, 10, BLACK);
  // A diamond round (5, 5) reaching 2.2 pixels each way: centres at |dx| + |dy| < 2.2.
  const Vec2 diamond[] = {{5, 2.8f}, {7.2f, 5}, {5, 7.2f}, {2.8f, 5}};
  r.FillPolygon(diamond, RED);
  // Centres lie 0.5, 1.5 and so on from (5, 5). Each quarter holds (0.5, 0.5), (0.5, 1.5) and
  // (1.5, 0.5), with sums 1, 2 and 2; (1.5, 1.5) sums to 3 and is out. Four quarters of 3 make 12.
  EXPECT_EQ(Covered(r), 12);
  EXPECT_EQ(r.At(4, 4)[0], 255);
  EXPECT_EQ(r.At(3, 3)[0], 0);
}

TEST(RasterTest, ShapesCoverTheirAreaToTheNearestPixel) {
  struct Case {
    const char* what;
    void (*draw)(Raster&);
    int pixels;
  };
  // The line's 16 pixels are 6 x 2 plus two beyond each end, whose centres are about 0.71 from the
  // end point, within the half width of 1.
  const Case cases[] = {
      {"a rectangle of 3 by 2", [](Raster& r) { r.FillRect({1, 1}, {4, 3}, RED); }, 6},
      {"a rectangle past the corner", [](Raster& r) { r.FillRect({-5, -5}, {2, 2}, RED); }, 4},
      {"a circle of radius 3", [](Raster& r) { r.FillCircle({10, 10}, 3, RED); }, 32},
      {"a line 2 wide and 6 long", [](Raster& r) { r.DrawLine({4, 10}, {10, 10}, 2, RED); }, 16},
      {"a ring of radius 4, 1 wide", [](Raster& r) { r.StrokeCircle({10, 10}, 4, 1, RED); }, 28},
  };
  for (const Case& c : cases) {
    Raster r(20, 20, BLACK);
    c.draw(r);
    EXPECT_EQ(Covered(r), c.pixels) << c.what;
  }
}

TEST(RasterTest, AColourBlendsByItsAlphaAndNothingLandsOutside) {
  Raster r(2, 1, Rgba{0, 0, 1, 1});
  // Half of 255 is 127.5, stored as 128; a quarter is 63.75, stored as 64.
  r.Blend(0, 0, Rgba{1, 0, 0, 0.5f});
  r.Blend(1, 0, RED, 0.25f);
  r.Blend(5, 5, RED);
  EXPECT_EQ(r.At(0, 0), (std::array<uint8_t, 4>{128, 0, 128, 255}));
  EXPECT_EQ(r.At(1, 0), (std::array<uint8_t, 4>{64, 0, 191, 255}));
  // Reading outside the picture gives four zeros, alpha included.
  EXPECT_EQ(r.At(5, 5), (std::array<uint8_t, 4>{0, 0, 0, 0}));
}

}  // namespace
