#include "engine/audio/wav_file.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>

namespace engine {

namespace {

constexpr uint16_t FORMAT_PCM = 1;
constexpr uint16_t FORMAT_FLOAT = 3;
constexpr uint16_t FORMAT_EXTENSIBLE = 0xFFFE;
// An extensible subformat is a GUID whose first two bytes are the plain format tag; the rest is
// the same for every tag the plain formats know.
constexpr uint8_t SUBFORMAT_TAIL[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                        0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
// Rates beyond what recorders write are refused: the conversion to the mixer's rate would turn
// each byte of a file claiming 1 Hz into tens of thousands of frames.
constexpr uint32_t LOWEST_RATE = 1000;
constexpr uint32_t HIGHEST_RATE = 384000;

uint16_t U16(std::span<const uint8_t> bytes, std::size_t at) {
  return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

uint32_t U32(std::span<const uint8_t> bytes, std::size_t at) {
  return static_cast<uint32_t>(U16(bytes, at)) | static_cast<uint32_t>(U16(bytes, at + 2)) << 16;
}

bool IsTag(std::span<const uint8_t> bytes, std::size_t at, const char (&tag)[5]) {
  return std::equal(tag, tag + 4, bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

enum class SampleType { Unsigned8, Signed16, Signed24, Signed32, Float32 };

std::optional<SampleType> TypeOf(uint16_t tag, uint16_t bits) {
  if (tag == FORMAT_FLOAT && bits == 32) return SampleType::Float32;
  if (tag != FORMAT_PCM) return std::nullopt;
  switch (bits) {
    case 8:
      return SampleType::Unsigned8;
    case 16:
      return SampleType::Signed16;
    case 24:
      return SampleType::Signed24;
    case 32:
      return SampleType::Signed32;
    default:
      return std::nullopt;
  }
}

// The sample at the start of `bytes` (which hold at least one); integers are scaled so that
// their most negative value is -1.
float Sample(std::span<const uint8_t> bytes, SampleType type) {
  switch (type) {
    case SampleType::Unsigned8:
      return static_cast<float>(bytes[0] - 128) / 128.0f;
    case SampleType::Signed16:
      return static_cast<float>(static_cast<int16_t>(U16(bytes, 0))) / 32768.0f;
    case SampleType::Signed24: {
      // Placed in the top three bytes of 32, so the sign comes along.
      uint32_t high = static_cast<uint32_t>(bytes[0]) << 8 | static_cast<uint32_t>(bytes[1]) << 16 |
                      static_cast<uint32_t>(bytes[2]) << 24;
      return static_cast<float>(static_cast<int32_t>(high)) / 2147483648.0f;
    }
    case SampleType::Signed32:
      return static_cast<float>(static_cast<int32_t>(U32(bytes, 0))) / 2147483648.0f;
    case SampleType::Float32: {
      // A NaN or infinity would get past the mixer's clamp to the device.
      float v = std::bit_cast<float>(U32(bytes, 0));
      return std::isfinite(v) ? v : 0.0f;
    }
  }
  return 0.0f;
}

std::string UnsupportedFormat(uint16_t tag, uint16_t bits) {
  if (tag == FORMAT_PCM) return "unsupported sample format: " + std::to_string(bits) + "-bit";
  if (tag == FORMAT_FLOAT) return "unsupported sample format: " + std::to_string(bits) + "-bit float";
  char text[64];
  std::snprintf(text, sizeof text, "unsupported sample format: format tag 0x%04X", tag);
  return text;
}

}  // namespace

bool DecodeWav(std::span<const uint8_t> bytes, WavSound& sound, std::string* error) {
  auto fail = [error](std::string reason) {
    if (error) *error = std::move(reason);
    return false;
  };
  if (bytes.size() < 12 || !IsTag(bytes, 0, "RIFF") || !IsTag(bytes, 8, "WAVE")) return fail("not a RIFF/WAVE file");

  // The chunks are walked to the end of the bytes there are, not to the end the RIFF header
  // gives: writers that stream leave that size at 0 or stale.
  std::optional<std::span<const uint8_t>> fmt;
  std::optional<std::span<const uint8_t>> data;
  std::size_t at = 12;
  while ((!fmt || !data) && bytes.size() - at >= 8) {
    const bool isFmt = IsTag(bytes, at, "fmt ");
    const bool isData = IsTag(bytes, at, "data");
    const uint32_t size = U32(bytes, at + 4);
    at += 8;
    if (size > bytes.size() - at) {
      if (isFmt) return fail("fmt chunk runs past the end of the file");
      if (isData) return fail("data chunk runs past the end of the file");
      break;  // whatever follows is inside this chunk: there is nothing more to find
    }
    if (isFmt && !fmt) fmt = bytes.subspan(at, size);
    if (isData && !data) data = bytes.subspan(at, size);
    at += size;
    if (size % 2 == 1 && at < bytes.size()) ++at;  // the pad byte after a chunk of odd size
  }
  if (!fmt) return fail("no fmt chunk");
  if (!data) return fail("no data chunk");

  if (fmt->size() < 16) return fail("fmt chunk too short");
  uint16_t tag = U16(*fmt, 0);
  const uint16_t channels = U16(*fmt, 2);
  const uint32_t rate = U32(*fmt, 4);
  const uint16_t blockAlign = U16(*fmt, 12);
  const uint16_t bits = U16(*fmt, 14);
  if (tag == FORMAT_EXTENSIBLE) {
    // Its valid bits may be fewer than `bits`: they sit at the top of each sample, so the
    // sample reads the same as one of full width.
    if (fmt->size() < 40 || U16(*fmt, 16) < 22) return fail("fmt chunk too short for the extensible format");
    if (!std::equal(std::begin(SUBFORMAT_TAIL), std::end(SUBFORMAT_TAIL), fmt->begin() + 26)) {
      return fail("unsupported sample format: an extensible subformat other than PCM or float");
    }
    tag = U16(*fmt, 24);
  }
  if (channels == 0) return fail("zero channels");
  if (rate < LOWEST_RATE || rate > HIGHEST_RATE)
    return fail("unsupported sample rate: " + std::to_string(rate) + " Hz");
  const std::optional<SampleType> type = TypeOf(tag, bits);
  if (!type) return fail(UnsupportedFormat(tag, bits));
  const std::size_t sampleBytes = bits / 8u;
  const std::size_t frameBytes = sampleBytes * channels;
  if (blockAlign != frameBytes) {
    return fail("block align " + std::to_string(blockAlign) + " does not match " + std::to_string(channels) +
                " channels of " + std::to_string(bits) + "-bit samples");
  }

  const std::size_t frames = data->size() / frameBytes;
  std::vector<float> samples(frames * channels);
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = Sample(data->subspan(i * sampleBytes), *type);
  sound.rate = static_cast<int>(rate);
  sound.channels = channels;
  sound.samples = std::move(samples);
  return true;
}

bool ReadWavFile(const std::filesystem::path& path, WavSound& sound, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = path.string() + ": cannot open the file";
    return false;
  }
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) {
    if (error) *error = path.string() + ": cannot read the file";
    return false;
  }
  std::string reason;
  if (!DecodeWav(bytes, sound, &reason)) {
    if (error) *error = path.string() + ": " + reason;
    return false;
  }
  return true;
}

}  // namespace engine
