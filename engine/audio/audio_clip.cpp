/*
 * Turns WAV files or raw samples into the mixer's format. LoadFile and SetSamples both go through
 * ToMixerFormat and then swap in a new AudioData, so a voice still holding the previous one is
 * undisturbed. OnLoaded answers with an error text, where an empty string means there is nothing
 * to report.
 */
#include "engine/audio/audio_clip.h"

#include "engine/audio/sample_conversion.h"
#include "engine/audio/wav_file.h"
#include "engine/core/log.h"
#include "engine/data/data_source.h"
#include "engine/scene/type_builder.h"

namespace engine {

namespace {

std::shared_ptr<AudioData> ToMixerFormat(std::span<const float> samples, int channels, int rate) {
  auto data = std::make_shared<AudioData>();
  // Channels are mixed first, so Resample already works at the mixer's channel count.
  data->samples =
      Resample(MixChannels(samples, channels, AudioData::CHANNELS), AudioData::CHANNELS, rate, AudioData::RATE);
  return data;
}

}  // namespace

bool AudioClip::LoadFile(const std::filesystem::path& path) {
  WavSound sound;
  std::string error;
  if (!ReadWavFile(path, sound, &error)) {
    Log::Error("AudioClip: " + error);
    return false;
  }
  data_ = ToMixerFormat(sound.samples, sound.channels, sound.rate);
  return true;
}

std::string AudioClip::OnLoaded(const DataSource& source) {
  if (file.empty()) return {};
  std::optional<std::filesystem::path> path = source.PathOnDisk(file);
  if (!path) return {};  // a folder in memory: the sound stays silent
  std::error_code ec;
  // The error_code overload reports a failed lookup as false instead of throwing.
  if (!std::filesystem::is_regular_file(*path, ec)) return "no sound file \"" + file + "\" in the data folder";
  if (!LoadFile(*path)) return "cannot decode the sound file \"" + file + "\" (a WAV file is expected)";
  return {};
}

void AudioClip::SetSamples(const std::vector<float>& samples, int channels, int rate) {
  // Bad arguments give an empty sound rather than null: IsLoaded is then true and Length is 0.
  data_ = channels > 0 && rate > 0 ? ToMixerFormat(samples, channels, rate) : std::make_shared<AudioData>();
}

float AudioClip::Length() const {
  return data_ ? static_cast<float>(data_->Frames()) / static_cast<float>(AudioData::RATE) : 0.0f;
}

void AudioClip::Reflect(TypeBuilder<AudioClip>& type) { type.Field("file", &AudioClip::file); }

}  // namespace engine

ENGINE_REGISTER_AS(engine::AudioClip, engine::Asset, "AudioClip")
