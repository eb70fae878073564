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
  // The texture for a sprite; nullptr draws as a plain square.
  GLuint For(const Sprite* sprite);
  // Uploads the atlas's coverage as a one-channel texture with mipmaps.
  GLuint UploadFont(const FontAtlas& atlas);

 private:
  GLuint Upload(int width, int height, const void* rgba);

  std::filesystem::path dataFolder_;
  GLuint white_ = 0;
  GLuint disc_ = 0;
  std::unordered_map<std::string, GLuint> files_;  // by image path; 0: could not be read
  std::vector<GLuint> textures_;                    // every texture made, deleted together
};

}  // namespace engine
