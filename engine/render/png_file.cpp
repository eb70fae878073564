/*
 * Checks the picture's size, then writes it as a PNG through stb.
 */
#include "engine/render/png_file.h"

#include <stb/stb_image_write.h>

#include <cerrno>
#include <cstring>

namespace engine {

bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba,
              bool rowsFromBottom, std::string* error) {
  // The sides are widened before multiplying, so a large picture cannot overflow int.
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    if (error) *error = file.string() + ": no picture to write";
    return false;
  }
  // The flip is a global stb setting, so it is reset after the write.
  stbi_flip_vertically_on_write(rowsFromBottom ? 1 : 0);
  // Cleared first, so that an older error is not reported as the reason.
  errno = 0;
  int ok = stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4);
  stbi_flip_vertically_on_write(0);
  if (!ok) {
    if (error) *error = file.string() + ": cannot write" + (errno != 0 ? std::string(" (") + std::strerror(errno) + ")" : "");
    return false;
  }
  return true;
}

}  // namespace engine
