// Sounds for audio tests: WAV files built byte by byte (any chunks, any format fields) and
// written to disk, and clips of one constant sample made in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "support/temp_folder.h"

namespace test {

using Bytes = std::vector<uint8_t>;

// Appends the low `size` bytes of `value`, least significant first, as RIFF stores numbers.
inline void PutLittleEndian(Bytes& out, uint64_t value, int size) {
  for (int i = 0; i < size; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A chunk: its four-letter id, the size of `body`, `body` and the pad byte an odd size calls for.
inline Bytes WavChunk(std::string_view id, const Bytes& body) {
  Bytes out(id.begin(), id.end());
  PutLittleEndian(out, body.size(), 4);
  out.insert(out.end(), body.begin(), body.end());
  if (body.size() % 2 == 1) out.push_back(0);
  return out;
}

// The 16 bytes of a plain fmt chunk, its block align and byte rate worked out from the rest
// (and cut to their fields' widths, as a careless writer would).
inline Bytes WavFormat(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
  Bytes out;
  const uint64_t blockAlign = static_cast<uint64_t>(channels) * (bits / 8u);
  PutLittleEndian(out, tag, 2);
  PutLittleEndian(out, channels, 2);
  PutLittleEndian(out, rate, 4);
  PutLittleEndian(out, rate * blockAlign, 4);
  PutLittleEndian(out, blockAlign, 2);
  PutLittleEndian(out, bits, 2);
  return out;
}

// The 40 bytes of an extensible fmt chunk whose subformat GUID starts with `subTag` (1 PCM,
// 3 float) and holds `validBits` of each `bits`-bit sample.
inline Bytes WavExtensibleFormat(uint16_t subTag, uint16_t channels, uint32_t rate, uint16_t bits, uint16_t validBits) {
  Bytes out = WavFormat(0xFFFE, channels, rate, bits);
  PutLittleEndian(out, 22, 2);
  PutLittleEndian(out, validBits, 2);
  PutLittleEndian(out, 0, 4);  // no speaker positions
  PutLittleEndian(out, subTag, 2);
  out.insert(out.end(), {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71});
  return out;
}

// A RIFF/WAVE file of `chunks`, in that order.
inline Bytes RiffWave(std::initializer_list<Bytes> chunks) {
  Bytes body{'W', 'A', 'V', 'E'};
  for (const Bytes& chunk : chunks) body.insert(body.end(), chunk.begin(), chunk.end());
  return WavChunk("RIFF", body);
}

// A 16-bit PCM WAV of interleaved `samples` with `channels` channels at `rate`.
inline void WriteWav(const std::filesystem::path& file, int rate, int channels, const std::vector<int16_t>& samples) {
  Bytes data;
  for (int16_t s : samples) PutLittleEndian(data, static_cast<uint16_t>(s), 2);
  Bytes wav =
      RiffWave({WavChunk("fmt ", WavFormat(1, static_cast<uint16_t>(channels), static_cast<uint32_t>(rate), 16)),
                WavChunk("data", data)});
  TempFolder::Write(file, std::string(wav.begin(), wav.end()));
}

// A clip of `seconds` of the constant `value` on each of `channels`, at the mixer's rate.
inline void FillClip(engine::AudioClip& clip, float value, float seconds, int channels) {
  clip.SetSamples(
      std::vector<float>(
          static_cast<std::size_t>(seconds * engine::AudioData::RATE) * static_cast<std::size_t>(channels), value),
      channels, engine::AudioData::RATE);
}

}  // namespace test
