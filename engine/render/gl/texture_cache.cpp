#include "engine/render/gl/texture_cache.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/gl/font_atlas.h"
#include "engine/render/gl/image_file.h"

namespace engine {

namespace {

constexpr int DISC_SIZE = 64;

void Filtering(bool mipmaps) {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

TextureCache::~TextureCache() {
  if (!textures_.empty()) glDeleteTextures(static_cast<GLsizei>(textures_.size()), textures_.data());
}

GLuint TextureCache::Upload(int width, int height, const void* rgba) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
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
      float coverage = std::clamp(radius - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
      disc[static_cast<std::size_t>((y * DISC_SIZE + x) * 4 + 3)] = static_cast<uint8_t>(std::lround(coverage * 255.0f));
    }
  }
  disc_ = Upload(DISC_SIZE, DISC_SIZE, disc.data());
}

GLuint TextureCache::For(const Sprite* sprite) {
  if (!sprite) return white_;
  const GLuint shape = sprite->shape == SpriteShape::Circle ? disc_ : white_;
  if (sprite->IsGenerated()) return shape;
  auto found = files_.find(sprite->image);
  if (found == files_.end()) {
    RgbaImage image;
    std::string error;
    GLuint texture = 0;
    if (LoadImageFile(dataFolder_ / sprite->image, image, &error)) {
      texture = Upload(image.width, image.height, image.pixels.data());
    } else {
      Log::Warning("Render: sprite \"" + sprite->Name() + "\" drawn as its shape: " + error);
    }
    found = files_.emplace(sprite->image, texture).first;
  }
  return found->second != 0 ? found->second : shape;
}

GLuint TextureCache::UploadFont(const FontAtlas& atlas) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.Width(), atlas.Height(), 0, GL_RED, GL_UNSIGNED_BYTE,
               atlas.Pixels().data());
  glGenerateMipmap(GL_TEXTURE_2D);
  Filtering(true);
  textures_.push_back(texture);
  return texture;
}

}  // namespace engine
