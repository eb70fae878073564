// The level preview: the fixture level's items at the pixels their positions give, in the
// legend's colours; broken levels drawn as far as they go, naming what was left out; the
// command's picture file and its exit status.
#include "app/stylerun_data/preview.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cmath>
#include <string>

#include "app/stylerun_data/commands.h"
#include "app/stylerun_data/preview_loader.h"
#include "engine/core/math_util.h"
#include "support/temp_folder.h"

namespace {

using engine::Rgba;
using engine::Vec3;
using tool::LevelPreview;
using tool::PreviewLevel;

// The tests write these four colours out, while the others come from tool::preview_colour. This
// one must match the karate style in the fixture data.
constexpr Rgba KARATE{0.9f, 0.2f, 0.2f, 1.0f};
constexpr Rgba FLOOR{0.93f, 0.9f, 0.84f, 1.0f};
constexpr Rgba EDGE{0.35f, 0.32f, 0.4f, 1.0f};
constexpr Rgba GIZMO{0.2f, 0.3f, 0.9f, 1.0f};

// The font is loaded at the first call and then shared by every test in the process; the static's
// initialiser runs only once.
const tool::RasterFont& Font() {
  static const tool::RasterFont font = [] {
    tool::RasterFont f;
    f.Load(engine::FontAtlas::DEFAULT_FONT, nullptr);
    return f;
  }();
  return font;
}

// Fails the test when nothing could be loaded, but still returns an empty level so the caller can
// go on to its own checks. Problems inside a level are no failure here: they come back in the
// level for the test to look at.
PreviewLevel Load(const std::string& level) {
  std::string error;
  std::optional<PreviewLevel> loaded = tool::LoadPreviewLevel(PREVIEW_FIXTURES, level, &error);
  EXPECT_TRUE(loaded) << error;
  return loaded ? std::move(*loaded) : PreviewLevel{};
}

LevelPreview Draw(const PreviewLevel& level) { return tool::DrawLevelPreview(level.root, level.path, level.problems, Font()); }

::testing::AssertionResult HasColourAt(const LevelPreview& preview, Vec3 world, Rgba expected) {
  engine::Vec2 p = preview.view.ToPixel(world);
  // Floor, not a bare cast: a cast rounds towards zero, so a point at -0.4, just off the picture,
  // would pass for pixel 0.
  auto got = preview.picture.At(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
  const float want[3] = {expected.r, expected.g, expected.b};
  for (int c = 0; c < 3; ++c) {
    // One step of difference is allowed for rounding: 0.9 of 255 is 229.5, which may end up as 229
    // or 230. Alpha is not compared.
    if (std::abs(got[c] - std::lround(want[c] * 255.0f)) > 1) {
      return ::testing::AssertionFailure() << "pixel (" << p.x << ", " << p.y << ") is " << int(got[0]) << " " << int(got[1])
                                           << " " << int(got[2]) << ", expected " << want[0] * 255 << " " << want[1] * 255
                                           << " " << want[2] * 255;
    }
  }
  return ::testing::AssertionSuccess();
}

struct Sample {
  const char* what;
  Vec3 world;
  Rgba colour;
};

TEST(PreviewTest, TheSmallLevelsItemsAreWhereTheirPositionsPutThem) {
  PreviewLevel level = Load("levels/small");
  ASSERT_NE(level.root, nullptr);
  EXPECT_TRUE(level.problems.empty());
  LevelPreview preview = Draw(level);
  // The points are in the level's own units. The straight runs along z to its end hook at 10, and
  // the turn's centre lies 6 to the side of that, which is the radius the track length test uses.
  const Sample samples[] = {
      {"drink", {0.5f, 0.6f, 3.0f}, tool::preview_colour::DRINK},
      {"obstacle's trigger", {-1.0f, 0.5f, 6.0f}, tool::preview_colour::OBSTACLE},
      {"door's trigger, in its style's colour", {1.0f, 1.0f, 7.2f}, KARATE},
      {"enemy, in its style's colour", {-1.0f, 0.0f, 9.0f}, KARATE},
      {"the track's left edge", {-2.1f, 0.0f, 4.0f}, EDGE},
      {"the track's floor", {1.2f, 0.0f, 1.0f}, FLOOR},
      {"the straight's end hook", {0.0f, 0.0f, 10.0f}, tool::preview_colour::HOOK},
      {"the turn's curve centre", {6.0f, 0.0f, 10.0f}, tool::preview_colour::CURVE_CENTRE},
      {"an object creator's cell", {-5.5f, 0.0f, 2.0f}, tool::preview_colour::OBJECT_CELL},
      {"a simple gizmo's box", {4.3f, 0.0f, 2.3f}, GIZMO},
      {"the ground", {-4.0f, 0.0f, 12.0f}, tool::preview_colour::BACKGROUND},
  };
  // Not fatal, so one item out of place does not hide the others.
  for (const Sample& s : samples) EXPECT_TRUE(HasColourAt(preview, s.world, s.colour)) << s.what;
}

// A quarter of a circle of radius 6 is 3 * pi, about 9.42, for a total near 19.42. Cutting
// straight across the turn would add only about 8.49, far outside the tolerance.
TEST(PreviewTest, TheDistanceAlongTheTrackFollowsTheTurnsArc) {
  LevelPreview preview = Draw(Load("levels/small"));
  // A straight of 10 and a quarter circle of radius 6.
  EXPECT_NEAR(preview.trackLength, 10.0f + 3.0f * engine::PI, 0.05f);
}

TEST(PreviewTest, ABrokenLevelIsDrawnWithoutThePartsItsProblemsName) {
  PreviewLevel level = Load("levels/broken");
  ASSERT_NE(level.root, nullptr) << "the rest of the level should still be built";
  // Looks for the text anywhere in any problem, so the order of the problems and the rest of their
  // wording are free to change.
  auto named = [&level](const std::string& part) {
    for (const std::string& p : level.problems) {
      if (p.find(part) != std::string::npos) return true;
    }
    return false;
  };
  // The problem must give the file and then the path to the value inside it, where children and
  // components count from zero.
  EXPECT_TRUE(named("levels/broken.json: /root/children/3/components/1/fightingStyle")) << ::testing::PrintToString(level.problems);
  EXPECT_TRUE(named("styles/karat")) << ::testing::PrintToString(level.problems);
  EXPECT_TRUE(named("colour")) << ::testing::PrintToString(level.problems);
  EXPECT_TRUE(named("NoSuchComponent")) << ::testing::PrintToString(level.problems);
  LevelPreview preview = Draw(level);
  // The drink is where the small level has it: a problem elsewhere must not cost the items that
  // are sound.
  EXPECT_TRUE(HasColourAt(preview, {0.5f, 0.6f, 3.0f}, tool::preview_colour::DRINK));
  // Without the style it names, the door is drawn in the no-style white.
  EXPECT_TRUE(HasColourAt(preview, {1.0f, 1.0f, 7.2f}, Rgba::White()));
}

TEST(PreviewTest, ALevelThatDoesNotParseStillGetsAPictureNamingTheProblem) {
  // Load's own check passes here: a file that does not parse still yields a level, with no root
  // and at least one problem.
  PreviewLevel level = Load("levels/unparsable");
  EXPECT_EQ(level.root, nullptr);
  ASSERT_FALSE(level.problems.empty());
  EXPECT_EQ(level.problems.front().rfind("levels/unparsable.json: ", 0), 0u) << level.problems.front();
  test::TempFolder folder;
  const std::string out = (folder / "broken.png").string();
  // The exit status reports the problems, yet the picture must be written all the same, as the
  // read below proves.
  EXPECT_EQ(tool::Preview({PREVIEW_FIXTURES, "levels/unparsable", out}), tool::EXIT_PROBLEMS);
  int w = 0, h = 0, n = 0;
  stbi_uc* pixels = stbi_load(out.c_str(), &w, &h, &n, 4);
  ASSERT_NE(pixels, nullptr);
  stbi_image_free(pixels);
  EXPECT_GT(w, 0);
  EXPECT_GT(h, 0);
}

TEST(PreviewTest, TheCommandWritesThePictureOfANumberedLevel) {
  test::TempFolder folder;
  const std::string out = (folder / "level.png").string();
  // The number is looked up in the level set, while the drawing it is compared with names
  // levels/small directly.
  ASSERT_EQ(tool::Preview({PREVIEW_FIXTURES, "1", out}), tool::EXIT_OK);
  LevelPreview drawn = Draw(Load("levels/small"));
  int w = 0, h = 0, n = 0;
  stbi_uc* pixels = stbi_load(out.c_str(), &w, &h, &n, 4);
  ASSERT_NE(pixels, nullptr);
  // The last argument of stbi_load asks for four channels whatever the file holds, hence four
  // bytes a pixel. The copy lets the buffer be freed before any check.
  std::vector<uint8_t> read(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  stbi_image_free(pixels);
  EXPECT_EQ(w, drawn.picture.Width());
  EXPECT_EQ(h, drawn.picture.Height());
  // A plain comparison, because EXPECT_EQ would print the contents of both pixel vectors on
  // failure.
  EXPECT_TRUE(read == drawn.picture.Pixels()) << "the file should hold the picture of levels/small, the level set's first";
}

struct BadUse {
  const char* what;
  std::vector<std::string> args;
};

TEST(PreviewTest, AMissingLevelOrFolderIsAClearErrorAndWritesNothing) {
  test::TempFolder folder;
  const std::string out = (folder / "none.png").string();
  // Levels are numbered from 1, so 0 is refused just like 3, which is past the end of the set.
  const BadUse cases[] = {
      {"a missing level", {PREVIEW_FIXTURES, "levels/level-09", out}},
      {"a number past the level set", {PREVIEW_FIXTURES, "3", out}},
      {"level 0", {PREVIEW_FIXTURES, "0", out}},
      {"an asset that is not a template", {PREVIEW_FIXTURES, "styles/karate", out}},
      {"a missing data folder", {(folder / "no-data").string(), "1", out}},
      {"no output file", {PREVIEW_FIXTURES, "1"}},
  };
  // The cases share one output path, so the file must be absent after each of them, including the
  // last, which names no output.
  for (const BadUse& c : cases) {
    EXPECT_EQ(tool::Preview(c.args), tool::EXIT_USAGE) << c.what;
    EXPECT_FALSE(std::filesystem::exists(out)) << c.what;
  }
}

}  // namespace
