// Sounds for audio tests: 16-bit PCM WAV files written to disk, and clips of one constant
// sample made in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace test {

// A 16-bit PCM WAV of interleaved `samples` with `channels` channels at `rate`.
inline void WriteWav(const std::filesystem::path& file, int rate, int channels, const std::vector<int16_t>& samples) {
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
  out << "RIFF";
  u32(36 + bytes);
  out << "WAVEfmt ";
  u32(16);
  u16(1);
  u16(static_cast<uint16_t>(channels));
  u32(static_cast<uint32_t>(rate));
  u32(static_cast<uint32_t>(rate * channels * 2));
  u16(static_cast<uint16_t>(channels * 2));
  u16(16);
  out << "data";
  u32(bytes);
  out.write(reinterpret_cast<const char*>(samples.data()), bytes);
}

// A clip of `seconds` of the constant `value` on each of `channels`, at the mixer's rate.
inline void FillClip(engine::AudioClip& clip, float value, float seconds, int channels) {
  clip.SetSamples(std::vector<float>(static_cast<std::size_t>(seconds * engine::AudioData::RATE) *
                                         static_cast<std::size_t>(channels),
                                     value),
                  channels, engine::AudioData::RATE);
}

}  // namespace test
