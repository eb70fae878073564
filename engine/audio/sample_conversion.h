// Interleaved float samples changed to another channel count or rate, as clips are brought
// to the mixer's format. A partial frame at the end of the input is dropped.
#pragma once

#include <span>
#include <vector>

namespace engine {

// The same frames with `outChannels` channels. Unless the count is already that, each output
// channel is the average of the input channels (so one channel is copied to all): a WAV file
// seldom says which speaker a channel is meant for, and an average keeps every channel
// audible without clipping.
std::vector<float> MixChannels(std::span<const float> samples, int channels, int outChannels);

// The frames at `outRate`, each interpolated linearly between the two input frames around
// its time; past the last input frame it holds that frame. There are floor(frames × outRate
// / rate) of them, not the rounded count: no output frame then starts after the input's end,
// and the clips keep the lengths they have always had (the audio tests hold two to theirs).
std::vector<float> Resample(std::span<const float> samples, int channels, int rate, int outRate);

}  // namespace engine
