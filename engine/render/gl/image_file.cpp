/*
 * Decodes an image file into RGBA bytes, changing `image` only on success.
 */
#include "engine/render/gl/image_file.h"

#include <stb/stb_image.h>

#include <memory>

namespace engine {

bool LoadImageFile(const std::filesystem::path& path, RgbaImage& image, std::string* error) {
  int width = 0;
  int height = 0;
  int channels = 0;
  // The 4 has stb convert to four channels whatever the file holds, which the size of the copy
  // below relies on. The pointer frees the buffer on every path.
  std::unique_ptr<stbi_uc, void (*)(void*)> data(stbi_load(path.c_str(), &width, &height, &channels, 4),
                                                 &stbi_image_free);
  if (!data) {
    if (error) *error = path.string() + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "cannot read");
    return false;
  }
  image.width = width;
  image.height = height;
  image.pixels.assign(data.get(), data.get() + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  return true;
}

}  // namespace engine
