/*
 * Makes the white shape textures and loads sprite pictures on demand, keeping every GL name in one
 * list that the destructor deletes. Create has to run before For, since until then the shapes For
 * falls back on are still 0. Single-level pictures go through Upload, which leaves its texture
 * bound; UploadFont relies on that to add the smaller levels that FontLevels computed without GL.
 */
#include "engine/render/gl/texture_cache.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/math_util.h"
#include "engine/render/font_atlas.h"
#include "engine/render/gl/gl_state.h"
#include "engine/render/gl/image_file.h"

namespace engine {

namespace {

constexpr int DISC_SIZE = 64;

// Sets parameters on whichever texture is bound, so it has to follow glBindTexture. With `mipmaps`
// on, GL samples the texture properly only if its levels run down to 1 × 1.
void Filtering(bool mipmaps) {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

// The names are deleted through GL, so the context has to be current here too once anything was
// uploaded.
TextureCache::~TextureCache() {
  if (!textures_.empty()) glDeleteTextures(static_cast<GLsizei>(textures_.size()), textures_.data());
}

GLuint TextureCache::Upload(int width, int height, const void* rgba) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // GL's default minifying filter expects mipmaps, and a texture with one level would count as
  // incomplete without this call.
  Filtering(false);
  textures_.push_back(texture);
  return texture;
}

void TextureCache::Create() {
  const uint8_t white[4] = {255, 255, 255, 255};
  white_ = Upload(1, 1, white);
  // A disc with a one-pixel soft edge, so small ones do not flicker at their rim.
  std::vector<uint8_t> disc(DISC_SIZE * DISC_SIZE * 4, 255);
  const float radius = DISC_SIZE * 0.5f;
  for (int y = 0; y < DISC_SIZE; ++y) {
    for (int x = 0; x < DISC_SIZE; ++x) {
      float dx = static_cast<float>(x) + 0.5f - radius;
      float dy = static_cast<float>(y) + 0.5f - radius;
      // Only the alpha byte is written; the colour stays white from the fill. The distance is
      // measured at texel centres: at x = 0, y = 32 it is about 31.5 of a radius of 32, giving
      // roughly half opacity. Values above 1 inside and below 0 in the corners rely on UnitByte to
      // limit them.
      disc[static_cast<std::size_t>((y * DISC_SIZE + x) * 4 + 3)] = UnitByte(radius - std::sqrt(dx * dx + dy * dy));
    }
  }
  disc_ = Upload(DISC_SIZE, DISC_SIZE, disc.data());
  // A blob: full in the middle third, falling off smoothly to nothing at the rim.
  for (int y = 0; y < DISC_SIZE; ++y) {
    // The disc's buffer is reused, which works because its upload is done and every alpha value is
    // overwritten here.
    for (int x = 0; x < DISC_SIZE; ++x) {
      float dx = static_cast<float>(x) + 0.5f - radius;
      float dy = static_cast<float>(y) + 0.5f - radius;
      // The falloff starts at 0.35 of the radius, about 11 texels out; halfway to the rim the
      // input is (0.5 - 0.35) / 0.65, or 0.23.
      float fall = SmoothStep01((std::sqrt(dx * dx + dy * dy) / radius - 0.35f) / 0.65f);
      disc[static_cast<std::size_t>((y * DISC_SIZE + x) * 4 + 3)] = UnitByte(1.0f - fall);
    }
  }
  blob_ = Upload(DISC_SIZE, DISC_SIZE, disc.data());
}

GLuint TextureCache::For(const Sprite* sprite) {
  if (!sprite) return white_;
  // Chosen per sprite and not cached, so two sprites naming the same unreadable file can still
  // fall back to different shapes.
  const GLuint shape = sprite->shape == SpriteShape::Circle ? disc_ : white_;
  if (sprite->IsGenerated()) return shape;
  auto found = files_.find(sprite->image);
  if (found == files_.end()) {
    RgbaImage image;
    std::string error;
    GLuint texture = 0;
    // The data folder found the file when it loaded the sprite; sprites made in code name it
    // from the backend's data folder.
    const std::filesystem::path file = sprite->ImagePath().empty() ? dataFolder_ / sprite->image : sprite->ImagePath();
    if (LoadImageFile(file, image, &error)) {
      texture = Upload(image.width, image.height, image.pixels.data());
    } else {
      Log::Warning("Render: sprite \"" + sprite->Name() + "\" drawn as its shape: " + error);
    }
    // A failure is stored as 0 as well, which keeps later draws from reading the file and warning
    // again.
    found = files_.emplace(sprite->image, texture).first;
  }
  return found->second != 0 ? found->second : shape;
}

std::vector<RgbaImage> TextureCache::FontLevels(const FontAtlas& atlas) {
  std::vector<RgbaImage> levels;
  int width = atlas.Width();
  int height = atlas.Height();
  std::vector<uint8_t> coverage = atlas.Pixels();
  std::vector<uint8_t> next;
  while (width > 0 && height > 0) {
    RgbaImage& level = levels.emplace_back();
    level.width = width;
    level.height = height;
    level.pixels.assign(coverage.size() * 4, 255);
    for (std::size_t i = 0; i < coverage.size(); ++i) level.pixels[i * 4 + 3] = coverage[i];
    // The halved sides never go below 1, so the loop condition alone would not end it. An atlas
    // without pixels skips the loop and returns no levels, which UploadFont turns into texture 0.
    if (width == 1 && height == 1) break;
    // Sides are halved rounding down, as GL requires of a mip chain: 5 × 3, then 2 × 1, then 1 ×
    // 1.
    const int w = std::max(width / 2, 1);
    const int h = std::max(height / 2, 1);
    next.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    // The clamp matters once a side is down to 1: column 2 * 0 + 1 becomes column 0 again, so that
    // texel counts twice and the sum still has four parts.
    auto at = [&](int x, int y) {
      return static_cast<int>(coverage[static_cast<std::size_t>(std::min(y, height - 1) * width + std::min(x, width - 1))]);
    };
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        int sum = at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1);
        // Adding 2 rounds to nearest: 255 + 255 + 0 + 0 gives 512 / 4 = 128, and four full texels
        // give 1022 / 4 = 255, which still fits a byte.
        next[static_cast<std::size_t>(y * w + x)] = static_cast<uint8_t>((sum + 2) / 4);
      }
    }
    coverage.swap(next);
    width = w;
    height = h;
  }
  return levels;
}

GLuint TextureCache::UploadFont(const std::vector<RgbaImage>& levels) {
  if (levels.empty()) return 0;
  GLuint texture = Upload(levels[0].width, levels[0].height, levels[0].pixels.data());
  for (std::size_t mip = 1; mip < levels.size(); ++mip) {
    const RgbaImage& level = levels[mip];
    glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(mip), GL_RGBA8, level.width, level.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, level.pixels.data());
  }
  // Replaces the plain linear filter Upload set, now that the smaller levels exist.
  Filtering(true);
  return texture;
}

}  // namespace engine
