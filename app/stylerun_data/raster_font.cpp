/*
 * Measures and draws a line of text on a Raster from a baked FontAtlas. The text first becomes
 * code points; Width then sums the glyph advances, while Draw moves a pen along the baseline and
 * shrinks each glyph into picture pixels. Both use Scale, so the measured width matches the pen's
 * travel. Without a baked atlas Width gives 0 and Draw paints nothing.
 */
#include "app/stylerun_data/raster_font.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tool {

namespace {

// Latin-1 and ASCII come through; anything else shows as the atlas's "?".
std::vector<char32_t> Codepoints(std::string_view text) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      out.push_back(byte);
    } else if ((byte & 0xE0) == 0xC0 && i + 1 < text.size()) {
      // Two bytes join into one code point: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9, an e with an
      // acute accent.
      out.push_back(static_cast<char32_t>(((byte & 0x1F) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3F)));
      ++i;
    } else {
      while (i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) ++i;
      out.push_back(U'?');
    }
  }
  return out;
}

}  // namespace

bool RasterFont::Load(const std::filesystem::path& fontFile, std::string* error) { return atlas_.Bake(fontFile, error); }

float RasterFont::Scale(float height) const {
  // An ascent of 48 and a descent of -16 make a line of 64 atlas pixels, so a height of 16 scales
  // by 0.25.
  float line = atlas_.Ascent() - atlas_.Descent();
  return line > 0.0f ? height / line : 0.0f;
}

float RasterFont::Width(std::string_view text, float height) const {
  if (!IsLoaded()) return 0.0f;
  float advance = 0.0f;
  for (char32_t c : Codepoints(text)) advance += atlas_.Glyph(c)->advance;
  return advance * Scale(height);
}

void RasterFont::Draw(Raster& raster, engine::Vec2 topLeft, std::string_view text, float height,
                      engine::Rgba colour) const {
  if (!IsLoaded()) return;
  const float s = Scale(height);
  const float baseline = topLeft.y + atlas_.Ascent() * s;
  const std::vector<uint8_t>& coverage = atlas_.Pixels();
  float pen = topLeft.x;
  for (char32_t c : Codepoints(text)) {
    const engine::GlyphInfo& g = *atlas_.Glyph(c);
    int x0 = static_cast<int>(std::floor(pen + g.offsetX0 * s));
    int x1 = static_cast<int>(std::ceil(pen + g.offsetX1 * s));
    int y0 = static_cast<int>(std::floor(baseline + g.offsetY0 * s));
    int y1 = static_cast<int>(std::ceil(baseline + g.offsetY1 * s));
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        // The atlas rectangle under this picture pixel, averaged.
        float ax0 = g.atlasX0 + (static_cast<float>(x) - (pen + g.offsetX0 * s)) / s;
        float ay0 = g.atlasY0 + (static_cast<float>(y) - (baseline + g.offsetY0 * s)) / s;
        // The source box is held to the glyph's own rectangle, so atlas neighbours stay out of the
        // average. At a scale of 0.25, 1 / s is 4 and an inner pixel averages about 4 by 4 atlas
        // pixels.
        int sx0 = std::max(static_cast<int>(g.atlasX0), static_cast<int>(std::floor(ax0)));
        int sx1 = std::min(static_cast<int>(g.atlasX1), static_cast<int>(std::ceil(ax0 + 1.0f / s)));
        int sy0 = std::max(static_cast<int>(g.atlasY0), static_cast<int>(std::floor(ay0)));
        int sy1 = std::min(static_cast<int>(g.atlasY1), static_cast<int>(std::ceil(ay0 + 1.0f / s)));
        int sum = 0;
        int count = 0;
        for (int sy = sy0; sy < sy1; ++sy) {
          for (int sx = sx0; sx < sx1; ++sx) {
            sum += coverage[static_cast<std::size_t>(sy) * static_cast<std::size_t>(atlas_.Width()) + static_cast<std::size_t>(sx)];
            ++count;
          }
        }
        // A box without atlas pixels, as for an empty glyph rectangle, paints nothing; otherwise
        // the mean coverage of 0 to 255 becomes 0 to 1.
        if (count > 0) raster.Blend(x, y, colour, static_cast<float>(sum) / (255.0f * static_cast<float>(count)));
      }
    }
    pen += g.advance * s;
  }
}

}  // namespace tool
