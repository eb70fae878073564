// Image files for sprites: decoded with stb_image (PNG, and the other formats it reads) into
// 8-bit RGBA, rows from the top.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width × height × 4
};

// False, with the reason in `error`, when the file cannot be read or decoded.
bool LoadImageFile(const std::filesystem::path& path, RgbaImage& image, std::string* error);

}  // namespace engine
