// TextureCache: the GL textures sprites draw with. A sprite that names an image file gets
// the file, read from the data folder the first time it is drawn; a generated sprite (no
// file), or one whose file cannot be read (warned about once), gets its shape: a white
// square, or a white disc with a soft edge. Tints colour them.
#pragma once

#include <GLES3/gl3.h>

#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/gl/image_file.h"
#include "engine/render/sprite.h"

namespace engine {

class FontAtlas;

class TextureCache {
 public:
  explicit TextureCache(std::filesystem::path dataFolder) : dataFolder_(std::move(dataFolder)) {}
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // Makes the generated shapes; the context must be current.
  void Create();

  GLuint White() const { return white_; }
  GLuint Disc() const { return disc_; }
  // A white disc whose opacity falls off smoothly from its middle to its rim (blob shadows).
  GLuint Blob() const { return blob_; }
  // The texture for a sprite; nullptr draws as a plain square.
  GLuint For(const Sprite* sprite);
  // The font atlas as a white picture with the glyphs' coverage as opacity, like every other
  // texture (see shader_sources.h), and its smaller levels down to 1 × 1, averaged here:
  // glGenerateMipmap in a software driver compiles and runs a blit per level, which took
  // longer than everything else at start-up together. No GL; any thread.
  static std::vector<RgbaImage> FontLevels(const FontAtlas& atlas);
  GLuint UploadFont(const std::vector<RgbaImage>& levels);

 private:
  GLuint Upload(int width, int height, const void* rgba);

  std::filesystem::path dataFolder_;
  GLuint white_ = 0;
  GLuint disc_ = 0;
  GLuint blob_ = 0;
  std::unordered_map<std::string, GLuint> files_;  // by image path; 0: could not be read
  std::vector<GLuint> textures_;                    // every texture made, deleted together
};

}  // namespace engine
