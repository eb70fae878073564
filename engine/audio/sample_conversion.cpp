/*
 * Converts interleaved samples in two independent steps, channel count and rate, each returning a
 * new vector. Both copy the whole frames unchanged when nothing needs converting. Channel counts
 * and rates must be positive, since they are used as divisors.
 */
#include "engine/audio/sample_conversion.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

namespace engine {

std::vector<float> MixChannels(std::span<const float> samples, int channels, int outChannels) {
  const std::size_t in = static_cast<std::size_t>(channels);
  const std::size_t out = static_cast<std::size_t>(outChannels);
  const std::size_t frames = samples.size() / in;
  if (in == out) return {samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(frames * in)};
  std::vector<float> result(frames * out);
  for (std::size_t f = 0; f < frames; ++f) {
    std::span<const float> frame = samples.subspan(f * in, in);
    // Stereo 1.0 and 0.5 become 0.75 in every output channel.
    float value = std::accumulate(frame.begin(), frame.end(), 0.0f) / static_cast<float>(in);
    std::fill_n(result.begin() + static_cast<std::ptrdiff_t>(f * out), out, value);
  }
  return result;
}

std::vector<float> Resample(std::span<const float> samples, int channels, int rate, int outRate) {
  const std::size_t width = static_cast<std::size_t>(channels);
  const uint64_t frames = samples.size() / width;
  if (rate == outRate) return {samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(frames * width)};
  const uint64_t from = static_cast<uint64_t>(rate);
  const uint64_t to = static_cast<uint64_t>(outRate);
  // Three frames from 44100 to 48000 Hz give 3 * 48000 / 44100 = 3.27, so 3.
  const uint64_t outFrames = frames * to / from;
  std::vector<float> result(outFrames * width);
  for (uint64_t f = 0; f < outFrames; ++f) {
    // The output frame's time in input frames, kept exact so that long sounds do not drift.
    const uint64_t time = f * from;
    // From 44100 to 48000 Hz, output frame 2 has time 88200: input frame 1, with t = 40200 / 48000
    // = 0.8375.
    const uint64_t before = time / to;
    // The last input frame has no successor and blends with itself. The loop runs only when there
    // is input, so frames - 1 does not wrap.
    const uint64_t after = std::min(before + 1, frames - 1);
    const float t = static_cast<float>(time % to) / static_cast<float>(to);
    for (std::size_t c = 0; c < width; ++c) {
      float a = samples[before * width + c];
      float b = samples[after * width + c];
      result[f * width + c] = a + (b - a) * t;
    }
  }
  return result;
}

}  // namespace engine
