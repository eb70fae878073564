/*
 * Fills an atlas in one of two ways: by packing a TrueType font's glyphs, or by reading back the
 * bytes SaveBaked wrote. Both end in the same state, which Glyph's binary search depends on: code
 * points strictly ascending with "?" among them, and each one's glyph at the same index. Both
 * empty the atlas first and leave it empty on failure, so a failed call loses what was there.
 * SaveBaked and LoadBaked handle the same fields in the same order and must change together.
 */
#include "engine/render/font_atlas.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <bit>
#include <fstream>
#include <iterator>

namespace engine {

namespace {

constexpr int PADDING = 2;  // keeps neighbours apart in the smaller mipmap levels
// Ends the growth in Bake and bounds the sizes LoadBaked accepts.
constexpr int MAX_SIDE = 4096;
constexpr char MAGIC[4] = {'S', 'R', 'F', 'A'};
constexpr uint32_t VERSION = 1;
// The floats of one GlyphInfo: with its code point a glyph takes 4 + 4 × 9 = 40 bytes in the file.
constexpr std::size_t GLYPH_FLOATS = 9;

// Printable ASCII, then Latin-1.
std::vector<char32_t> DefaultCodepoints() {
  // 95 characters here and 96 below, 191 in all; the control codes 127 to 159 are left out.
  std::vector<char32_t> out;
  for (char32_t c = 32; c <= 126; ++c) out.push_back(c);
  for (char32_t c = 160; c <= 255; ++c) out.push_back(c);
  return out;
}

// Packs the glyphs into a `width` × `height` picture; false when they do not fit.
bool Pack(const std::vector<unsigned char>& file, std::vector<int>& codepoints, int width, int height,
          std::vector<uint8_t>& pixels, std::vector<stbtt_packedchar>& packed) {
  // Each attempt starts from a blank picture of the new size, since a failed one may have drawn
  // some glyphs already.
  pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  packed.assign(codepoints.size(), {});
  stbtt_pack_context context;
  if (!stbtt_PackBegin(&context, pixels.data(), width, height, 0, PADDING, nullptr)) return false;
  stbtt_pack_range range = {};
  // A positive size means the height from ascent to descent, the same measure Bake's metrics are
  // scaled by.
  range.font_size = FontAtlas::BAKED_PIXEL_HEIGHT;
  range.array_of_unicode_codepoints = codepoints.data();
  range.num_chars = static_cast<int>(codepoints.size());
  range.chardata_for_range = packed.data();
  bool ok = stbtt_PackFontRanges(&context, file.data(), 0, &range, 1) != 0;
  // Runs whether or not the glyphs fitted, as it frees the packer's own memory.
  stbtt_PackEnd(&context);
  return ok;
}

// Little-endian numbers in and out of a byte buffer, whatever the machine's order.
void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutF32(std::string& out, float v) { PutU32(out, std::bit_cast<uint32_t>(v)); }

struct Reader {
  const std::string& bytes;
  std::size_t at = 0;
  bool ok = true;

  // After a short read the position stays put and `ok` stays false, so a caller can read several
  // numbers and check once. The position never passes the end, which keeps the subtraction from
  // wrapping.
  uint32_t U32() {
    if (bytes.size() - at < 4) {
      ok = false;
      return 0;
    }
    uint32_t v = 0;
    // The cast through unsigned char keeps a byte of 0x80 or more from widening as a negative
    // number and setting the higher bits.
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at++])) << (8 * i);
    return v;
  }
  float F32() { return std::bit_cast<float>(U32()); }
};

}  // namespace

bool FontAtlas::Bake(const std::filesystem::path& fontFile, std::string* error) {
  return Bake(fontFile, DefaultCodepoints(), error);
}

// The list is taken by value because it is sorted here and then kept; it also lets a caller pass
// this atlas's own Codepoints(), which the reset empties.
bool FontAtlas::Bake(const std::filesystem::path& fontFile, std::vector<char32_t> codepoints, std::string* error) {
  *this = {};
  codepoints.push_back(U'?');
  std::sort(codepoints.begin(), codepoints.end());
  codepoints.erase(std::unique(codepoints.begin(), codepoints.end()), codepoints.end());
  std::ifstream in(fontFile, std::ios::binary);
  std::vector<unsigned char> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  stbtt_fontinfo info;
  // `info` points into `file`, so the bytes must stay alive until the metrics are read at the end.
  if (file.empty() || !stbtt_InitFont(&info, file.data(), stbtt_GetFontOffsetForIndex(file.data(), 0))) {
    if (error) *error = "cannot read the font " + fontFile.string();
    return false;
  }
  std::vector<int> wanted(codepoints.begin(), codepoints.end());
  std::vector<stbtt_packedchar> packed;
  int width = 512;
  int height = 512;
  // Doubles the width when the sides are equal, else the shorter height: 512 × 512, 1024 × 512,
  // 1024 × 1024, up to MAX_SIDE both ways.
  while (!Pack(file, wanted, width, height, pixels_, packed)) {
    if (width == MAX_SIDE && height == MAX_SIDE) {
      if (error) *error = "the glyphs of " + fontFile.string() + " do not fit in an atlas";
      pixels_ = {};
      return false;
    }
    (height < width ? height : width) *= 2;
  }
  width_ = width;
  height_ = height;

  codepoints_ = std::move(codepoints);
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

bool FontAtlas::SaveBaked(const std::filesystem::path& file, std::string* error) const {
  // IsBaked looks only at the glyphs, which outlive ReleasePixels, so the picture is checked
  // separately.
  if (!IsBaked() || pixels_.empty()) {
    if (error) *error = "no baked picture to save in " + file.string();
    return false;
  }
  std::string out(MAGIC, sizeof MAGIC);
  PutU32(out, VERSION);
  PutU32(out, static_cast<uint32_t>(width_));
  PutU32(out, static_cast<uint32_t>(height_));
  PutU32(out, static_cast<uint32_t>(glyphs_.size()));
  for (float v : {BAKED_PIXEL_HEIGHT, ascent_, descent_, lineGap_}) PutF32(out, v);
  for (std::size_t i = 0; i < glyphs_.size(); ++i) {
    const GlyphInfo& g = glyphs_[i];
    PutU32(out, static_cast<uint32_t>(codepoints_[i]));
    for (float v : {g.atlasX0, g.atlasY0, g.atlasX1, g.atlasY1, g.offsetX0, g.offsetY0, g.offsetX1, g.offsetY1, g.advance}) {
      PutF32(out, v);
    }
  }
  out.append(reinterpret_cast<const char*>(pixels_.data()), pixels_.size());
  std::ofstream stream(file, std::ios::binary | std::ios::trunc);
  stream.write(out.data(), static_cast<std::streamsize>(out.size()));
  // A failed open or write leaves the stream failed, so this one test after flushing covers them
  // all.
  if (!stream.flush()) {
    if (error) *error = "cannot write " + file.string();
    return false;
  }
  return true;
}

bool FontAtlas::LoadBaked(const std::filesystem::path& file, std::string* error) {
  *this = {};
  std::ifstream in(file, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  auto refuse = [&](const std::string& why) {
    if (error) *error = file.string() + ": " + why;
    *this = {};
    return false;
  };
  if (!in.is_open()) return refuse("cannot be read");
  if (bytes.size() < sizeof MAGIC || bytes.compare(0, sizeof MAGIC, MAGIC, sizeof MAGIC) != 0) {
    return refuse("not a baked font atlas");
  }
  Reader r{bytes, sizeof MAGIC};
  // A file that ends inside the version falls through to the "cut short" refusal below.
  if (uint32_t version = r.U32(); r.ok && version != VERSION) {
    return refuse("version " + std::to_string(version) + ", this program reads " + std::to_string(VERSION));
  }
  const uint32_t width = r.U32();
  const uint32_t height = r.U32();
  const uint32_t count = r.U32();
  const float pixelHeight = r.F32();
  ascent_ = r.F32();
  descent_ = r.F32();
  lineGap_ = r.F32();
  if (!r.ok) return refuse("cut short in its header");
  if (width == 0 || height == 0 || width > MAX_SIDE || height > MAX_SIDE) {
    return refuse("an atlas of " + std::to_string(width) + " x " + std::to_string(height));
  }
  // Text layout scales by the baked height it was built for.
  if (pixelHeight != BAKED_PIXEL_HEIGHT) return refuse("baked at another pixel height");
  const std::size_t pixelBytes = static_cast<std::size_t>(width) * height;
  // Checked before the glyph loop, so its reads cannot run short. Two glyphs and a 512 × 512
  // picture need 2 × 40 + 262144 = 262224 bytes after the header.
  if (bytes.size() - r.at != static_cast<std::size_t>(count) * (4 + 4 * GLYPH_FLOATS) + pixelBytes) {
    return refuse("its size does not match its " + std::to_string(count) + " glyphs and " + std::to_string(width) +
                  " x " + std::to_string(height) + " pixels");
  }
  for (uint32_t i = 0; i < count; ++i) {
    const char32_t c = r.U32();
    // Equal neighbours are refused too, so no character has two glyphs.
    if (!codepoints_.empty() && c <= codepoints_.back()) return refuse("its glyphs are not in ascending order");
    codepoints_.push_back(c);
    GlyphInfo& g = glyphs_.emplace_back();
    for (float* v : {&g.atlasX0, &g.atlasY0, &g.atlasX1, &g.atlasY1, &g.offsetX0, &g.offsetY0, &g.offsetX1,
                     &g.offsetY1, &g.advance}) {
      *v = r.F32();
    }
  }
  // Glyph uses the "?" position without checking it; this also refuses a file with no glyphs.
  if (!std::binary_search(codepoints_.begin(), codepoints_.end(), U'?')) return refuse("it has no \"?\" glyph");
  width_ = static_cast<int>(width);
  height_ = static_cast<int>(height);
  // The reader now stands at the first pixel, and the size check has fixed what remains at width ×
  // height bytes.
  pixels_.assign(bytes.begin() + static_cast<std::ptrdiff_t>(r.at), bytes.end());
  return true;
}

const GlyphInfo* FontAtlas::Glyph(char32_t codepoint) const {
  if (glyphs_.empty()) return nullptr;
  auto found = std::lower_bound(codepoints_.begin(), codepoints_.end(), codepoint);
  if (found == codepoints_.end() || *found != codepoint) found = std::lower_bound(codepoints_.begin(), codepoints_.end(), U'?');
  return &glyphs_[static_cast<std::size_t>(found - codepoints_.begin())];
}

}  // namespace engine
