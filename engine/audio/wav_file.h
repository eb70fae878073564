// WAV files: the RIFF/WAVE container with integer PCM (8-bit unsigned, 16-, 24- and 32-bit
// signed) or 32-bit float samples, plain or in the extensible format, any channel count.
// Every length in a file is checked against the bytes there are, so a truncated or made-up
// file is refused with its reason rather than read past.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace engine {

// A WAV file's sound, as floats in [-1, 1] whatever the file stored.
struct WavSound {
  int rate = 0;
  int channels = 0;
  std::vector<float> samples;  // interleaved; a partial frame at the end of the file is dropped
};

// False, with the reason in `error` (the file's name not included), when `bytes` are not a
// WAV file this reads; `sound` is then left as it was.
bool DecodeWav(std::span<const uint8_t> bytes, WavSound& sound, std::string* error);
// As DecodeWav, from a file; the reason starts with the file's name.
bool ReadWavFile(const std::filesystem::path& path, WavSound& sound, std::string* error);

}  // namespace engine
