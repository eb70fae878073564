/*
 * Bakes font atlases, saves them, loads them back and compares the results, then spoils the bytes
 * of a good file to see each fault refused. The fixture bakes one full atlas for the whole suite,
 * which the tests only read; small atlases are baked where the choice of characters matters. A
 * character that an atlas lacks gives the glyph of "?", and several checks rest on comparing those
 * glyph pointers.
 */
#include "engine/render/font_atlas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "support/temp_folder.h"

namespace {

using engine::FontAtlas;
using engine::GlyphInfo;

void ExpectSameGlyph(const GlyphInfo& a, const GlyphInfo& b, char32_t c) {
  // Compares bytes rather than values, so even a 0 that comes back as -0 is a difference.
  EXPECT_EQ(std::memcmp(&a, &b, sizeof(GlyphInfo)), 0) << "glyph U+" << std::hex << static_cast<uint32_t>(c);
}

// The shape of a glyph at the baked height: where it sits on the pen, not where it is packed.
void ExpectSameShape(const GlyphInfo& a, const GlyphInfo& b, char32_t c) {
  EXPECT_EQ(a.offsetX0, b.offsetX0) << static_cast<uint32_t>(c);
  EXPECT_EQ(a.offsetY0, b.offsetY0) << static_cast<uint32_t>(c);
  EXPECT_EQ(a.offsetX1, b.offsetX1) << static_cast<uint32_t>(c);
  EXPECT_EQ(a.offsetY1, b.offsetY1) << static_cast<uint32_t>(c);
  EXPECT_EQ(a.advance, b.advance) << static_cast<uint32_t>(c);
  // Only the size of the packed rectangle is compared, since its place depends on which other
  // glyphs share the atlas.
  EXPECT_EQ(a.atlasX1 - a.atlasX0, b.atlasX1 - b.atlasX0) << static_cast<uint32_t>(c);
  EXPECT_EQ(a.atlasY1 - a.atlasY0, b.atlasY1 - b.atlasY0) << static_cast<uint32_t>(c);
}

void ExpectSameAtlas(const FontAtlas& a, const FontAtlas& b) {
  EXPECT_EQ(a.Width(), b.Width());
  EXPECT_EQ(a.Height(), b.Height());
  EXPECT_EQ(a.Ascent(), b.Ascent());
  EXPECT_EQ(a.Descent(), b.Descent());
  EXPECT_EQ(a.LineGap(), b.LineGap());
  EXPECT_EQ(a.Codepoints(), b.Codepoints());
  EXPECT_TRUE(a.Pixels() == b.Pixels());
  // Characters the atlas lacks are compared too: Glyph gives the "?" glyph for them, so there is
  // something to dereference for each c.
  for (char32_t c = 0; c < 0x300; ++c) ExpectSameGlyph(*a.Glyph(c), *b.Glyph(c), c);
}

class FontAtlasTest : public ::testing::Test {
 protected:
  // Runs once, before the suite's first test, so the tests share a single bake; a test that
  // changed it would change what later ones compare against.
  static void SetUpTestSuite() {
    full = new FontAtlas();
    std::string error;
    ASSERT_TRUE(full->Bake(FontAtlas::DEFAULT_FONT, &error)) << error;
  }
  static void TearDownTestSuite() {
    delete full;
    full = nullptr;
  }

  static FontAtlas* full;
  test::TempFolder folder;
};

FontAtlas* FontAtlasTest::full = nullptr;

TEST_F(FontAtlasTest, ASavedAtlasLoadsBackWithTheSameGlyphsAndPixels) {
  std::string error;
  ASSERT_TRUE(full->SaveBaked(folder / "full.fontatlas", &error)) << error;
  FontAtlas loaded;
  ASSERT_TRUE(loaded.LoadBaked(folder / "full.fontatlas", &error)) << error;
  ExpectSameAtlas(*full, loaded);

  FontAtlas few;
  ASSERT_TRUE(few.Bake(FontAtlas::DEFAULT_FONT, {U'L', U'v', U'l', U'0', U'é'}, &error)) << error;
  ASSERT_TRUE(few.SaveBaked(folder / "few.fontatlas", &error)) << error;
  ASSERT_TRUE(loaded.LoadBaked(folder / "few.fontatlas", &error)) << error;
  ExpectSameAtlas(few, loaded);
  // Loading replaces what was there: nothing of the full atlas is left over.
  EXPECT_EQ(loaded.Glyph(U'x'), loaded.Glyph(U'?'));
}

TEST_F(FontAtlasTest, ABakeOfSomeCharactersHoldsThoseAndAQuestionMarkShapedAsInTheFullAtlas) {
  FontAtlas few;
  std::string error;
  ASSERT_TRUE(few.Bake(FontAtlas::DEFAULT_FONT, {U'é', U'A', U'A', U'€'}, &error)) << error;
  // The list comes back sorted, without the second A and with "?" added: é, A, A, € becomes
  // U+003F, U+0041, U+00E9, U+20AC.
  EXPECT_EQ(few.Codepoints(), (std::vector<char32_t>{U'?', U'A', U'é', U'€'}));
  for (char32_t c : {U'?', U'A', U'é'}) ExpectSameShape(*few.Glyph(c), *full->Glyph(c), c);
  // The full atlas has no "€"; a bake that asks for it has its own glyph.
  EXPECT_NE(few.Glyph(U'€'), few.Glyph(U'?'));
  EXPECT_GT(few.Glyph(U'€')->advance, 0.0f);
  EXPECT_EQ(few.Glyph(U'B'), few.Glyph(U'?'));
  EXPECT_EQ(few.Ascent(), full->Ascent());
  EXPECT_EQ(few.Descent(), full->Descent());
}

TEST_F(FontAtlasTest, NothingIsSavedWithoutAPicture) {
  std::string error;
  EXPECT_FALSE(FontAtlas().SaveBaked(folder / "none.fontatlas", &error));
  EXPECT_NE(error.find("none.fontatlas"), std::string::npos);
  FontAtlas released;
  ASSERT_TRUE(released.Bake(FontAtlas::DEFAULT_FONT, {U'a'}, &error)) << error;
  // This atlas was baked but has no picture left, so saving it is refused like saving one never
  // baked, and no file appears.
  released.ReleasePixels();
  EXPECT_FALSE(released.SaveBaked(folder / "released.fontatlas", &error));
  EXPECT_FALSE(std::filesystem::exists(folder / "released.fontatlas"));
}

// A saved file with one thing wrong: each is refused, saying what, and leaves the atlas empty.
struct BrokenFile {
  const char* what;
  std::function<void(std::string&)> spoil;
  const char* said;
};

void PutU32At(std::string& bytes, std::size_t at, uint32_t v) {
  // Lowest byte first: 5000 is 0x1388, so it is written as 88 13 00 00.
  for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Sizes in bytes of what comes before the pixels: the header, then one record per glyph that
// begins with its character.
constexpr std::size_t HEADER = 36;
constexpr std::size_t GLYPH = 40;

TEST_F(FontAtlasTest, ABrokenFileIsRefused) {
  // The atlas of "?" and "A": "?" is the first glyph, "A" the second.
  FontAtlas two;
  std::string error;
  ASSERT_TRUE(two.Bake(FontAtlas::DEFAULT_FONT, {U'A'}, &error)) << error;
  ASSERT_TRUE(two.SaveBaked(folder / "two.fontatlas", &error)) << error;
  const std::string good = test::TempFolder::Read(folder / "two.fontatlas");
  // Pins the layout that the offsets below depend on: 36 + 2 × 40 = 116 bytes, then one byte per
  // pixel.
  ASSERT_EQ(good.size(), HEADER + 2 * GLYPH + static_cast<std::size_t>(two.Width() * two.Height()));

  // The last two cases break one rule each: '!' (0x21) as the second character falls below "?"
  // (0x3F) and spoils the order, while '0' (0x30) as the first stays below 'A' (0x41), so only the
  // missing "?" is left to refuse.
  const BrokenFile cases[] = {
      {"another kind of file", [](std::string& b) { b[0] = 'P'; }, "not a baked font atlas"},
      {"a later version", [](std::string& b) { PutU32At(b, 4, 2); }, "version 2"},
      {"cut in its header", [](std::string& b) { b.resize(20); }, "cut short"},
      {"an atlas too wide", [](std::string& b) { PutU32At(b, 8, 5000); }, "5000 x"},
      {"an empty atlas", [](std::string& b) { PutU32At(b, 12, 0); }, "x 0"},
      {"another pixel height", [](std::string& b) { b[23] = 0x43; }, "another pixel height"},
      {"a pixel missing", [](std::string& b) { b.pop_back(); }, "does not match"},
      {"a byte too many", [](std::string& b) { b.push_back(0); }, "does not match"},
      {"a glyph more than it holds", [](std::string& b) { PutU32At(b, 16, 3); }, "does not match its 3 glyphs"},
      {"glyphs out of order", [](std::string& b) { PutU32At(b, HEADER + GLYPH, '!'); }, "ascending"},
      {"no question mark", [](std::string& b) { PutU32At(b, HEADER, '0'); }, "no \"?\""},
  };
  for (const BrokenFile& c : cases) {
    std::string bytes = good;
    c.spoil(bytes);
    test::TempFolder::Write(folder / "broken.fontatlas", bytes);
    FontAtlas atlas;
    // A good atlas is loaded first, so finding it empty afterwards shows that a refused load also
    // drops what was there.
    ASSERT_TRUE(atlas.LoadBaked(folder / "two.fontatlas", &error)) << error;
    error.clear();
    EXPECT_FALSE(atlas.LoadBaked(folder / "broken.fontatlas", &error)) << c.what;
    EXPECT_NE(error.find(c.said), std::string::npos) << c.what << ": " << error;
    EXPECT_NE(error.find("broken.fontatlas"), std::string::npos) << c.what << ": " << error;
    EXPECT_FALSE(atlas.IsBaked()) << c.what;
    EXPECT_TRUE(atlas.Pixels().empty()) << c.what;
  }
  FontAtlas missing;
  EXPECT_FALSE(missing.LoadBaked(folder / "missing.fontatlas", &error));
  EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
}

}  // namespace
