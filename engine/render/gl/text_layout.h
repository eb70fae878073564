// TextLayout: places a label's glyphs in its screen rectangle: lines at "\n", wrapping at
// spaces where a line would run past the rectangle's width (a single word that is wider
// stays whole), the block aligned by the label's anchor. The output is one quad per visible
// glyph, in screen pixels from the bottom-left and atlas texture coordinates.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/rect.h"
#include "engine/render/font_atlas.h"
#include "engine/ui/text.h"

namespace engine {

struct GlyphQuad {
  Rect screen;
  // Texture coordinates of the screen rectangle's bottom-left (u0, v0) and top-right corner.
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

class TextLayout {
 public:
  // Appends the glyphs of `text` at `pixelSize` (the font's pixel height) to `out`.
  void Layout(const FontAtlas& font, std::string_view text, float pixelSize, Rect box, TextAnchor anchor,
              std::vector<GlyphQuad>& out);

 private:
  struct Line {
    std::size_t begin;
    std::size_t end;
    float width;
  };
  float Width(const FontAtlas& font, std::size_t begin, std::size_t end, float scale) const;
  void BreakLines(const FontAtlas& font, float scale, float maxWidth);

  // Kept between calls so laying out each frame does not allocate.
  std::vector<char32_t> codepoints_;
  std::vector<Line> lines_;
};

}  // namespace engine
