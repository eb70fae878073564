// Stable 32-bit ids for names (animation parameters, tags): FNV-1a, so the same name gives
// the same id in every build and on every platform.
#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

constexpr int32_t NameHash(std::string_view name) {
  uint32_t h = 2166136261u;
  for (char c : name) {
    h ^= static_cast<uint8_t>(c);
    h *= 16777619u;
  }
  return static_cast<int32_t>(h);
}

}  // namespace engine
