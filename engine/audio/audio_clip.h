// AudioClip: a sound, decoded once into the mixer's format (float samples, stereo, 48 kHz).
// In data it names its WAV file in the data folder, decoded when the folder is loaded. Clips
// can also be made from samples (tests, generated sounds).
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/asset.h"

namespace engine {

template <class T>
class TypeBuilder;

// Interleaved stereo samples at the mixer's rate. Shared with the voices that play it, so a
// clip that goes away mid-sound does not cut the sound off.
struct AudioData {
  static constexpr int RATE = 48000;
  static constexpr int CHANNELS = 2;
  std::vector<float> samples;
  int Frames() const { return static_cast<int>(samples.size() / CHANNELS); }
};

class AudioClip final : public Asset {
 public:
  std::string file;  // the WAV file, relative to the data folder

  // Decodes a WAV file (see wav_file.h for the formats read); false, with an error naming the
  // file and what is wrong with it, when it cannot be read. The clip then keeps its sound.
  bool LoadFile(const std::filesystem::path& path);
  // Interleaved samples of any channel count at `rate`, converted to the mixer's format (see
  // sample_conversion.h for how); no sound when the count or the rate is not positive.
  void SetSamples(const std::vector<float>& samples, int channels, int rate);

  // Decodes `file` from the data folder, when it is on disk.
  std::string OnLoaded(const DataSource& source) override;

  bool IsLoaded() const { return data_ != nullptr; }
  float Length() const;
  const std::shared_ptr<const AudioData>& Data() const { return data_; }

  static void Reflect(TypeBuilder<AudioClip>& type);

 private:
  std::shared_ptr<const AudioData> data_;
};

}  // namespace engine
