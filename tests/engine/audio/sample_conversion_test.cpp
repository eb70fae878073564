// Channel counts and rates changed: channels copied or averaged, a ramp resampled to the
// length its rates give and to the values on the line.
#include "engine/audio/sample_conversion.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

TEST(SampleConversionTest, ChannelsAreCopiedFromOneAndAveragedFromMore) {
  struct Case {
    int channels;
    int outChannels;
    std::vector<float> samples;
    std::vector<float> expected;
  };
  for (const Case& c : {
           Case{1, 2, {0.5f, -0.25f}, {0.5f, 0.5f, -0.25f, -0.25f}},
           Case{2, 2, {0.1f, 0.2f, 0.3f, 0.4f}, {0.1f, 0.2f, 0.3f, 0.4f}},
           Case{2, 1, {1.0f, 0.0f, 0.5f, -0.5f}, {0.5f, 0.0f}},
           Case{3, 2, {0.3f, 0.6f, -0.3f}, {0.2f, 0.2f}},
           Case{6, 2, {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 1.0f}},
           Case{2, 2, {0.1f, 0.2f, 0.3f}, {0.1f, 0.2f}},  // the half frame at the end is dropped
           Case{1, 2, {}, {}},
       }) {
    EXPECT_THAT(engine::MixChannels(c.samples, c.channels, c.outChannels),
                ::testing::Pointwise(::testing::FloatEq(), c.expected))
        << c.channels << " to " << c.outChannels;
  }
}

TEST(SampleConversionTest, ARampKeepsItsLineAtTheNewRate) {
  struct Case {
    int rate;
    int outRate;
    int frames;
    std::size_t outFrames;
  };
  for (const Case& c : {
           Case{22050, 48000, 147, 320},   // 147 × 48,000 / 22,050 is whole
           Case{22050, 48000, 661, 1438},  // 1438.9…: the part frame is dropped
           Case{44100, 48000, 100, 108},   // 108.8…
           Case{96000, 48000, 1001, 500},  // halved, 500.5…
           Case{8000, 48000, 10, 60},
           Case{48000, 48000, 33, 33},
       }) {
    // Stereo: the left channel climbs, the right one falls, so a mix-up of channels shows.
    std::vector<float> ramp;
    for (int f = 0; f < c.frames; ++f) ramp.insert(ramp.end(), {static_cast<float>(f), -2.0f * f});
    std::vector<float> out = engine::Resample(ramp, 2, c.rate, c.outRate);
    ASSERT_EQ(out.size(), c.outFrames * 2) << c.rate << " to " << c.outRate;
    const float last = static_cast<float>(c.frames - 1);
    for (std::size_t f = 0; f < c.outFrames; ++f) {
      // Past the last input frame the sound holds it.
      float time = std::min(static_cast<float>(f) * static_cast<float>(c.rate) / static_cast<float>(c.outRate), last);
      EXPECT_NEAR(out[f * 2], time, 1e-3f) << c.rate << " to " << c.outRate << ", frame " << f;
      EXPECT_NEAR(out[f * 2 + 1], -2.0f * time, 2e-3f) << c.rate << " to " << c.outRate << ", frame " << f;
    }
  }
}

TEST(SampleConversionTest, NoFramesResampleToNone) {
  EXPECT_TRUE(engine::Resample(std::vector<float>{}, 1, 22050, 48000).empty());
  EXPECT_TRUE(engine::Resample(std::vector<float>{0.5f}, 2, 22050, 48000).empty());
}

}  // namespace
