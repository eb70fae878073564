// FontAtlas: one font's glyphs baked into a single-channel picture with stb_truetype, at one
// pixel height; text at other sizes scales the glyphs (the backend samples with mipmaps).
// Holds printable ASCII and Latin-1; other characters show as "?".
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

struct GlyphInfo {
  // The glyph's box in the atlas, in atlas pixels (rows from the top).
  float atlasX0 = 0, atlasY0 = 0, atlasX1 = 0, atlasY1 = 0;
  // The same box relative to the pen on the baseline, y downwards, at the baked height.
  float offsetX0 = 0, offsetY0 = 0, offsetX1 = 0, offsetY1 = 0;
  float advance = 0;
};

class FontAtlas {
 public:
  static constexpr float BAKED_PIXEL_HEIGHT = 64.0f;
  static constexpr const char* DEFAULT_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

  // Reads and bakes a TrueType file; on failure says why in `error` and stays empty.
  bool Bake(const std::filesystem::path& fontFile, std::string* error);
  bool IsBaked() const { return !glyphs_.empty(); }

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Coverage, one byte per pixel, rows from the top; empty after ReleasePixels.
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  // The picture is only needed until it is on the GPU.
  void ReleasePixels() { pixels_ = {}; }

  // The glyph of a character, "?" for one that was not baked; nullptr before baking.
  const GlyphInfo* Glyph(char32_t codepoint) const;
  // Vertical metrics at the baked height, in pixels (descent is negative).
  float Ascent() const { return ascent_; }
  float Descent() const { return descent_; }
  float LineGap() const { return lineGap_; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> pixels_;
  std::vector<GlyphInfo> glyphs_;  // ASCII 32..126, then Latin-1 160..255
  float ascent_ = 0;
  float descent_ = 0;
  float lineGap_ = 0;
};

}  // namespace engine
