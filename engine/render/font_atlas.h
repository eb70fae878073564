// FontAtlas: one font's glyphs baked into a single-channel picture with stb_truetype, at one
// pixel height; text at other sizes scales the glyphs (the backend samples with mipmaps).
// Holds printable ASCII and Latin-1, or the characters it was baked for; others show as "?".
// A baked atlas saves to a small file and loads from it, so a build that must not ship the
// font file (the web) ships only the glyphs its text uses.
//
// The baked file, every number little-endian:
//   "SRFA", u32 version (1), u32 width, u32 height, u32 glyph count, f32 baked pixel height,
//   f32 ascent, f32 descent, f32 line gap;
//   per glyph, by ascending code point: u32 code point, f32 atlasX0 atlasY0 atlasX1 atlasY1
//   offsetX0 offsetY0 offsetX1 offsetY1 advance (GlyphInfo's fields in order);
//   width × height coverage bytes, rows from the top. Nothing follows.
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
  // The same for exactly `codepoints` (and "?", which stands in for the rest).
  bool Bake(const std::filesystem::path& fontFile, std::vector<char32_t> codepoints, std::string* error);
  // Writes the baked atlas in the format above; false, with why, before baking, after
  // ReleasePixels or when the file cannot be written.
  bool SaveBaked(const std::filesystem::path& file, std::string* error) const;
  // Reads a file SaveBaked wrote; a file that is not one leaves the atlas empty and says why.
  bool LoadBaked(const std::filesystem::path& file, std::string* error);
  bool IsBaked() const { return !glyphs_.empty(); }

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Coverage, one byte per pixel, rows from the top; empty after ReleasePixels.
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  // The picture is only needed until it is on the GPU.
  void ReleasePixels() { pixels_ = {}; }

  // The glyph of a character, "?" for one that was not baked; nullptr before baking.
  const GlyphInfo* Glyph(char32_t codepoint) const;
  // The characters baked, ascending.
  const std::vector<char32_t>& Codepoints() const { return codepoints_; }
  // Vertical metrics at the baked height, in pixels (descent is negative).
  float Ascent() const { return ascent_; }
  float Descent() const { return descent_; }
  float LineGap() const { return lineGap_; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> pixels_;
  std::vector<char32_t> codepoints_;  // ascending, "?" among them
  std::vector<GlyphInfo> glyphs_;     // one per code point, in the same order
  float ascent_ = 0;
  float descent_ = 0;
  float lineGap_ = 0;
};

}  // namespace engine
