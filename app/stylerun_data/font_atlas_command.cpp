// font-atlas: bakes the glyph atlas for a build that does not ship the font file (the web),
// holding only the characters the game can show.
#include <cstdint>
#include <cstdio>
#include <set>

#include "app/stylerun_data/commands.h"
#include "app/stylerun_data/text_characters.h"
#include "engine/render/font_atlas.h"

namespace tool {

namespace {

const char* FONT_ATLAS_USAGE =
    "usage: stylerun-data font-atlas DATA_DIR OUT.fontatlas [--sources DIR ...] [--latin1] [--font FILE]\n";

// The baked characters, as UTF-8, for the designer to read.
std::string Utf8(const std::vector<char32_t>& codepoints) {
  // The lead byte's high bits give the sequence length, and each later byte carries six bits under
  // 0x80. U+00E9 takes the two-byte branch: 0xC0 | 3 and 0x80 | 0x29 give C3 A9. U+20AC takes the
  // three-byte branch and gives E2 82 AC.
  std::string out;
  for (char32_t c : codepoints) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

}  // namespace

// The data folder and the output file must be the first two arguments; options are read from the
// third on. Bad arguments return before anything is baked, and failures after that point count as
// problems.
int FontAtlasCommand(const std::vector<std::string>& args) {
  if (args.size() < 2) {
    std::fputs(FONT_ATLAS_USAGE, stderr);
    return EXIT_USAGE;
  }
  std::vector<std::filesystem::path> sources;
  std::filesystem::path font = engine::FontAtlas::DEFAULT_FONT;
  bool latin1 = false;
  for (std::size_t i = 2; i < args.size(); ++i) {
    if (args[i] == "--latin1") {
      latin1 = true;
    } else if (args[i] == "--font" && i + 1 < args.size()) {
      font = args[++i];
    } else if (args[i] == "--sources" && i + 1 < args.size()) {
      while (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) sources.emplace_back(args[++i]);
    } else {
      std::fputs(FONT_ATLAS_USAGE, stderr);
      return EXIT_USAGE;
    }
  }
  std::vector<std::filesystem::path> folders{args[0]};
  folders.insert(folders.end(), sources.begin(), sources.end());
  for (const std::filesystem::path& dir : folders) {
    // Checks the data folder and the source folders alike, even with --latin1, where they are not
    // searched. A mistyped folder thus gives the usage exit code instead of an atlas lacking
    // characters.
    if (!IsDirectory(dir.string())) {
      std::fprintf(stderr, "stylerun-data font-atlas: \"%s\" is not a directory\n", dir.c_str());
      return EXIT_USAGE;
    }
  }
  engine::FontAtlas atlas;
  std::string error;
  bool baked = false;
  if (latin1) {
    baked = atlas.Bake(font, &error);
  } else {
    // The set drops repeated characters and hands them to Bake in ascending order.
    std::set<char32_t> characters;
    if (!GameCharacters(args[0], sources, characters, &error)) {
      std::fprintf(stderr, "stylerun-data font-atlas: %s\n", error.c_str());
      return EXIT_PROBLEMS;
    }
    baked = atlas.Bake(font, {characters.begin(), characters.end()}, &error);
  }
  // Saving is tried only after a successful bake; both steps report through the same error string,
  // so one message serves either failure.
  if (!baked || !atlas.SaveBaked(args[1], &error)) {
    std::fprintf(stderr, "stylerun-data font-atlas: %s\n", error.c_str());
    return EXIT_PROBLEMS;
  }
  // The character list goes to stdout as the result, while the size remark goes to stderr, so a
  // script can capture the list alone.
  std::printf("%zu characters: %s\n", atlas.Codepoints().size(), Utf8(atlas.Codepoints()).c_str());
  std::fprintf(stderr, "baked %s: %d x %d pixels, %ju bytes\n", args[1].c_str(), atlas.Width(), atlas.Height(),
               static_cast<uintmax_t>(std::filesystem::file_size(args[1])));
  return EXIT_OK;
}

}  // namespace tool
