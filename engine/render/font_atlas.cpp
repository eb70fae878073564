#include "engine/render/font_atlas.h"

#include <stb/stb_truetype.h>

#include <fstream>
#include <iterator>

namespace engine {

namespace {

struct Range {
  int first;
  int count;
};
constexpr Range RANGES[] = {{32, 95}, {160, 96}};
constexpr int GLYPH_COUNT = 95 + 96;
constexpr int PADDING = 2;  // keeps neighbours apart in the smaller mipmap levels
constexpr int MAX_SIDE = 4096;

int GlyphIndex(char32_t c) {
  int index = 0;
  for (const Range& r : RANGES) {
    if (c >= static_cast<char32_t>(r.first) && c < static_cast<char32_t>(r.first + r.count)) {
      return index + static_cast<int>(c) - r.first;
    }
    index += r.count;
  }
  return -1;
}

// Packs every range into a `width` × `height` picture; false when they do not fit.
bool Pack(const std::vector<unsigned char>& file, int width, int height, std::vector<uint8_t>& pixels,
          std::vector<stbtt_packedchar>& packed) {
  pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  packed.assign(GLYPH_COUNT, {});
  stbtt_pack_context context;
  if (!stbtt_PackBegin(&context, pixels.data(), width, height, 0, PADDING, nullptr)) return false;
  stbtt_pack_range ranges[2];
  int offset = 0;
  for (int i = 0; i < 2; ++i) {
    ranges[i] = {};
    ranges[i].font_size = FontAtlas::BAKED_PIXEL_HEIGHT;
    ranges[i].first_unicode_codepoint_in_range = RANGES[i].first;
    ranges[i].num_chars = RANGES[i].count;
    ranges[i].chardata_for_range = packed.data() + offset;
    offset += RANGES[i].count;
  }
  bool ok = stbtt_PackFontRanges(&context, file.data(), 0, ranges, 2) != 0;
  stbtt_PackEnd(&context);
  return ok;
}

}  // namespace

bool FontAtlas::Bake(const std::filesystem::path& fontFile, std::string* error) {
  std::ifstream in(fontFile, std::ios::binary);
  std::vector<unsigned char> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  stbtt_fontinfo info;
  if (file.empty() || !stbtt_InitFont(&info, file.data(), stbtt_GetFontOffsetForIndex(file.data(), 0))) {
    if (error) *error = "cannot read the font " + fontFile.string();
    return false;
  }
  std::vector<stbtt_packedchar> packed;
  int width = 512;
  int height = 512;
  while (!Pack(file, width, height, pixels_, packed)) {
    if (width == MAX_SIDE && height == MAX_SIDE) {
      if (error) *error = "the glyphs of " + fontFile.string() + " do not fit in an atlas";
      pixels_ = {};
      return false;
    }
    (height < width ? height : width) *= 2;
  }
  width_ = width;
  height_ = height;

  glyphs_.clear();
  for (const stbtt_packedchar& p : packed) {
    glyphs_.push_back({static_cast<float>(p.x0), static_cast<float>(p.y0), static_cast<float>(p.x1),
                       static_cast<float>(p.y1), p.xoff, p.yoff, p.xoff2, p.yoff2, p.xadvance});
  }
  int ascent = 0;
  int descent = 0;
  int lineGap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
  float scale = stbtt_ScaleForPixelHeight(&info, BAKED_PIXEL_HEIGHT);
  ascent_ = static_cast<float>(ascent) * scale;
  descent_ = static_cast<float>(descent) * scale;
  lineGap_ = static_cast<float>(lineGap) * scale;
  return true;
}

const GlyphInfo* FontAtlas::Glyph(char32_t codepoint) const {
  if (glyphs_.empty()) return nullptr;
  int index = GlyphIndex(codepoint);
  if (index < 0) index = GlyphIndex(U'?');
  return &glyphs_[static_cast<std::size_t>(index)];
}

}  // namespace engine
