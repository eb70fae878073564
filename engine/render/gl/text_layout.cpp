/*
 * Turns UTF-8 text into screen rectangles with atlas coordinates, one per visible glyph. Layout
 * decodes the text, breaks it into lines no wider than the box where words allow, then walks a pen
 * along each baseline. The code points and lines are kept in members reused from call to call, so
 * one TextLayout must not serve two threads at once. Quads are appended to the output, which is
 * never cleared here.
 */
#include "engine/render/gl/text_layout.h"

namespace engine {

namespace {

// UTF-8 to code points; a malformed byte stands for itself, so nothing is lost silently.
void Decode(std::string_view text, std::vector<char32_t>& out) {
  out.clear();
  for (std::size_t i = 0; i < text.size();) {
    auto byte = static_cast<unsigned char>(text[i]);
    int extra = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
    // The mask keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for one, two or three
    // following bytes. C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
    char32_t c = extra == 0 ? byte : byte & (0x3F >> extra);
    bool ok = i + static_cast<std::size_t>(extra) < text.size() || extra == 0;
    for (int k = 1; ok && k <= extra; ++k) {
      auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      ok = (next & 0xC0) == 0x80;
      c = (c << 6) | (next & 0x3F);
    }
    // A sequence cut short or with a wrong following byte yields its lead byte alone, and decoding
    // resumes at the very next byte.
    if (!ok) {
      c = byte;
      extra = 0;
    }
    out.push_back(c);
    i += 1 + static_cast<std::size_t>(extra);
  }
}

int Column(TextAnchor anchor) { return static_cast<int>(anchor) % 3; }  // left, centre, right
int Row(TextAnchor anchor) { return static_cast<int>(anchor) / 3; }     // upper, middle, lower

}  // namespace

float TextLayout::Width(const FontAtlas& font, std::size_t begin, std::size_t end, float scale) const {
  float width = 0.0f;
  for (std::size_t i = begin; i < end; ++i) width += font.Glyph(codepoints_[i])->advance * scale;
  return width;
}

void TextLayout::BreakLines(const FontAtlas& font, float scale, float maxWidth) {
  lines_.clear();
  const std::size_t n = codepoints_.size();
  std::size_t i = 0;
  while (true) {
    Line line{i, i, 0.0f};
    while (i < n && codepoints_[i] != U'\n') {
      // The next word with the spaces before it.
      std::size_t wordStart = i;
      while (wordStart < n && codepoints_[wordStart] == U' ') ++wordStart;
      std::size_t wordEnd = wordStart;
      while (wordEnd < n && codepoints_[wordEnd] != U' ' && codepoints_[wordEnd] != U'\n') ++wordEnd;
      float width = Width(font, i, wordEnd, scale);
      // A line that is still empty takes its word even if too wide, so a long word sticks out
      // instead of leaving a blank line. Trailing spaces never cause a break. With a limit of 100,
      // a line of 70 and a word of 35 with its spaces, the word moves down.
      if (line.width > 0.0f && line.width + width > maxWidth && wordEnd > wordStart) {
        // The word starts the next line, without the spaces that led to it.
        line.end = i;
        lines_.push_back(line);
        line = {wordStart, wordStart, Width(font, wordStart, wordEnd, scale)};
      } else {
        line.width += width;
      }
      i = wordEnd;
    }
    line.end = i;
    lines_.push_back(line);
    // Tested before stepping past the line break, so text ending in one still gets an empty last
    // line, which counts towards the block's height.
    if (i >= n) break;
    ++i;  // past the "\n"
  }
}

void TextLayout::Layout(const FontAtlas& font, std::string_view text, float pixelSize, Rect box, TextAnchor anchor,
                        std::vector<GlyphQuad>& out) {
  if (!font.IsBaked() || text.empty() || pixelSize <= 0.0f) return;
  Decode(text, codepoints_);
  const float scale = pixelSize / FontAtlas::BAKED_PIXEL_HEIGHT;
  BreakLines(font, scale, box.width);

  const float ascent = font.Ascent() * scale;
  const float lineHeight = (font.Ascent() - font.Descent() + font.LineGap()) * scale;
  // The gap is counted only between lines. Scaled ascent 8, descent -2 and gap 1 make a line
  // height of 11, so three lines take 10 + 22 = 32.
  const float blockHeight = (font.Ascent() - font.Descent()) * scale + lineHeight * static_cast<float>(lines_.size() - 1);
  const int row = Row(anchor);
  float top = row == 0 ? box.YMax() : row == 1 ? box.Center().y + blockHeight * 0.5f : box.y + blockHeight;
  const float inverseWidth = font.Width() > 0 ? 1.0f / static_cast<float>(font.Width()) : 0.0f;
  const float inverseHeight = font.Height() > 0 ? 1.0f / static_cast<float>(font.Height()) : 0.0f;

  for (std::size_t l = 0; l < lines_.size(); ++l) {
    const Line& line = lines_[l];
    const int column = Column(anchor);
    float pen = column == 0 ? box.x : column == 1 ? box.Center().x - line.width * 0.5f : box.XMax() - line.width;
    float baseline = top - ascent - lineHeight * static_cast<float>(l);
    for (std::size_t i = line.begin; i < line.end; ++i) {
      const GlyphInfo& g = *font.Glyph(codepoints_[i]);
      // A glyph without an atlas area adds no quad but still moves the pen.
      if (g.atlasX1 > g.atlasX0 && g.atlasY1 > g.atlasY0) {
        GlyphQuad q;
        // Glyph offsets run downwards from the baseline while the screen's y runs up, so offsetY1
        // gives the bottom edge and offsetY0 the top.
        q.screen = Rect::MinMax(pen + g.offsetX0 * scale, baseline - g.offsetY1 * scale, pen + g.offsetX1 * scale,
                                baseline - g.offsetY0 * scale);
        q.u0 = g.atlasX0 * inverseWidth;
        q.u1 = g.atlasX1 * inverseWidth;
        q.v0 = g.atlasY1 * inverseHeight;  // the glyph's bottom row
        q.v1 = g.atlasY0 * inverseHeight;
        out.push_back(q);
      }
      pen += g.advance * scale;
    }
  }
}

}  // namespace engine
