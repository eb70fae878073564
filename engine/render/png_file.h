// PNG files of pictures: frames read back from GL, previews drawn on the CPU (stb_image_write).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// `rgba` holds width × height × 4 bytes; GL reads rows from the bottom, so `rowsFromBottom`
// turns the picture the right way up. False, with the reason in `error`, when it cannot write.
bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba,
              bool rowsFromBottom, std::string* error);

}  // namespace engine
