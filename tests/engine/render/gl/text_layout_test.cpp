/*
 * Checks how text becomes glyph quads: a baked font atlas supplies the glyphs, and the layout
 * places them in a box by anchor, size and line breaks. The atlas is shared by the whole suite and
 * only read by the tests, while each test has its own layout object. Most tests lay out a string
 * and then judge the quads by their joint extent or by the number of rows they form. Screen y
 * grows upwards here, so an upper line has the larger y.
 */
#include "engine/render/gl/text_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using engine::GlyphQuad;
using engine::Rect;
using engine::TextAnchor;

// Baked once for the suite: the same atlas every label in the game uses.
class TextLayoutTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    font = new engine::FontAtlas();
    std::string error;
    // A failed bake ends the set-up here, but the pointer is already stored, so the tear-down
    // still frees the atlas.
    ASSERT_TRUE(font->Bake(engine::FontAtlas::DEFAULT_FONT, &error)) << error;
  }
  static void TearDownTestSuite() {
    delete font;
    font = nullptr;
  }

  std::vector<GlyphQuad> Lay(std::string_view text, Rect box, TextAnchor anchor = TextAnchor::UpperLeft,
                             float size = 32.0f) {
    std::vector<GlyphQuad> out;
    layout.Layout(*font, text, size, box, anchor, out);
    return out;
  }
  // Smallest rectangle around the quads. With no quads the limits stay crossed and the width comes
  // out hugely negative, so a check for a minimum width also catches missing glyphs.
  static Rect Extent(const std::vector<GlyphQuad>& quads) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const GlyphQuad& q : quads) {
      x0 = std::min(x0, q.screen.x);
      y0 = std::min(y0, q.screen.y);
      x1 = std::max(x1, q.screen.XMax());
      y1 = std::max(y1, q.screen.YMax());
    }
    return Rect::MinMax(x0, y0, x1, y1);
  }
  // Lines, told apart by where their glyphs sit.
  static std::size_t LineCount(const std::vector<GlyphQuad>& quads, float size) {
    std::set<long> rows;
    // Tops are rounded to whole multiples of the size, so small differences in glyph height share
    // a row: at size 32, tops at 490 and 484 give 15.3 and 15.1, both row 15.
    for (const GlyphQuad& q : quads) rows.insert(std::lround(q.screen.YMax() / size));
    return rows.size();
  }

  static engine::FontAtlas* font;
  engine::TextLayout layout;
};

engine::FontAtlas* TextLayoutTest::font = nullptr;

TEST_F(TextLayoutTest, TheAtlasHoldsEveryGlyphItPromises) {
  EXPECT_GT(font->Width(), 0);
  // One element of pixel data for each atlas pixel.
  EXPECT_EQ(font->Pixels().size(), static_cast<std::size_t>(font->Width() * font->Height()));
  EXPECT_GT(font->Ascent(), 0.0f);
  EXPECT_LT(font->Descent(), 0.0f);
  // "é" is baked; "€" is not and draws as "?".
  EXPECT_NE(font->Glyph(U'é'), font->Glyph(U'?'));
  // Glyph returns a pointer, so equality means both characters share one atlas entry, not just a
  // similar look.
  EXPECT_EQ(font->Glyph(U'€'), font->Glyph(U'?'));
  std::string error;
  // A separate atlas takes the failing bake, leaving the shared one untouched for the other tests.
  engine::FontAtlas missing;
  EXPECT_FALSE(missing.Bake("/nonexistent/font.ttf", &error));
  EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
  EXPECT_EQ(missing.Glyph(U'a'), nullptr);
}

TEST_F(TextLayoutTest, EachAnchorPlacesTheBlockInItsCornerOrCentre) {
  // Spans x 100 to 500 and y 200 to 500, so its centre is (300, 350) and wrong placements miss by
  // far more than the slack below.
  const Rect box{100, 200, 400, 300};
  struct Case {
    TextAnchor anchor;
    int column;  // 0 left, 1 centre, 2 right
    int row;     // 0 upper, 1 middle, 2 lower
  };
  const Case cases[] = {{TextAnchor::UpperLeft, 0, 0},   {TextAnchor::UpperCenter, 1, 0}, {TextAnchor::UpperRight, 2, 0},
                        {TextAnchor::MiddleLeft, 0, 1},  {TextAnchor::MiddleCenter, 1, 1}, {TextAnchor::MiddleRight, 2, 1},
                        {TextAnchor::LowerLeft, 0, 2},   {TextAnchor::LowerCenter, 1, 2}, {TextAnchor::LowerRight, 2, 2}};
  for (const Case& c : cases) {
    // Adds the anchor's number to failure messages, as all nine cases run through the same checks.
    SCOPED_TRACE(static_cast<int>(c.anchor));
    Rect e = Extent(Lay("Level 12", box, c.anchor));
    EXPECT_GT(e.width, 60.0f);
    EXPECT_TRUE(e.x >= box.x - 1 && e.XMax() <= box.XMax() + 1 && e.y >= box.y - 1 && e.YMax() <= box.YMax() + 1);
    const float slack = 6.0f;  // side bearings and the space between ink and line
    if (c.column == 0) {
      EXPECT_NEAR(e.x, box.x, slack);
    }
    if (c.column == 1) {
      EXPECT_NEAR(e.Center().x, box.Center().x, slack);
    }
    if (c.column == 2) {
      EXPECT_NEAR(e.XMax(), box.XMax(), slack);
    }
    const float lineSlack = 12.0f;  // ascent above capitals, descent below the baseline
    if (c.row == 0) {
      // The upper row sits at the box's YMax, 500 here, since y grows upwards.
      EXPECT_NEAR(e.YMax(), box.YMax(), lineSlack);
    }
    if (c.row == 1) {
      EXPECT_NEAR(e.Center().y, box.Center().y, lineSlack);
    }
    if (c.row == 2) {
      EXPECT_NEAR(e.y, box.y, lineSlack);
    }
  }
}

TEST_F(TextLayoutTest, LinesBreakAtNewlinesAndWrapAtSpacesWithinTheWidth) {
  const float size = 32.0f;
  std::vector<GlyphQuad> one = Lay("drag to steer", {0, 0, 1000, 500}, TextAnchor::UpperLeft, size);
  EXPECT_EQ(LineCount(one, size), 1u);
  // 4 + 2 + 5 letters make 11.
  EXPECT_EQ(one.size(), 11u);  // spaces have no quad

  // Measured from the word itself plus a little room, so "steer" fits on a line but the whole
  // phrase does not, whatever the font's widths.
  const float narrow = Extent(Lay("steer", {0, 0, 1000, 500}, TextAnchor::UpperLeft, size)).width + 8.0f;
  std::vector<GlyphQuad> wrapped = Lay("drag to steer", {0, 0, narrow, 500}, TextAnchor::UpperLeft, size);
  // Wrapping moves glyphs to other lines without dropping or repeating a letter.
  EXPECT_EQ(wrapped.size(), 11u);
  EXPECT_GE(LineCount(wrapped, size), 2u);
  EXPECT_LE(Extent(wrapped).width, narrow + 1.0f);

  std::vector<GlyphQuad> broken = Lay("a\nb", {0, 0, 1000, 500}, TextAnchor::UpperLeft, size);
  // Fatal, because the checks below index both quads.
  ASSERT_EQ(broken.size(), 2u);
  EXPECT_EQ(LineCount(broken, size), 2u);
  EXPECT_LT(broken[1].screen.YMax(), broken[0].screen.y);  // b under a
  // Both lines start at the left edge; the tolerance covers the letters' differing side bearings.
  EXPECT_NEAR(broken[1].screen.x, broken[0].screen.x, 4.0f);

  // A word wider than the box stays whole on its line.
  std::vector<GlyphQuad> wide = Lay("unbreakable", {0, 0, 20, 500}, TextAnchor::UpperLeft, size);
  EXPECT_EQ(LineCount(wide, size), 1u);
}

TEST_F(TextLayoutTest, GlyphsScaleWithTheSizeAndMapIntoTheAtlas) {
  // A single letter has no line breaks or neighbours, so doubling the size from 20 to 40 must
  // double its quad both ways.
  Rect small = Extent(Lay("W", {0, 0, 500, 500}, TextAnchor::LowerLeft, 20.0f));
  Rect large = Extent(Lay("W", {0, 0, 500, 500}, TextAnchor::LowerLeft, 40.0f));
  EXPECT_NEAR(large.width, small.width * 2.0f, 0.5f);
  EXPECT_NEAR(large.height, small.height * 2.0f, 0.5f);
  for (const GlyphQuad& q : Lay("Win ×2 é", {0, 0, 500, 500})) {
    EXPECT_GE(q.u0, 0.0f);
    EXPECT_LE(q.u1, 1.0f);
    // Strictly less, so a quad that maps to no width of the atlas fails.
    EXPECT_LT(q.u0, q.u1);
    EXPECT_GT(q.v0, q.v1);  // the glyph's bottom is further down the atlas
  }
  EXPECT_TRUE(Lay("", {0, 0, 100, 100}).empty());
  // A size of zero gives no quads at all, rather than quads without area.
  EXPECT_TRUE(Lay("x", {0, 0, 100, 100}, TextAnchor::UpperLeft, 0.0f).empty());
}

}  // namespace
