#include "engine/audio/audio_clip.h"

#include "engine/data/data_source.h"

#include <SDL.h>

#include <cstring>

#include "engine/core/log.h"
#include "engine/scene/type_builder.h"

namespace engine {

namespace {

// Converts raw audio in the file's sample format to the mixer's, or returns nullptr.
std::shared_ptr<AudioData> Convert(SDL_AudioFormat format, int channels, int rate, const Uint8* bytes, Uint32 length) {
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), rate, AUDIO_F32SYS,
                        static_cast<Uint8>(AudioData::CHANNELS), AudioData::RATE) < 0) {
    return nullptr;
  }
  std::vector<Uint8> buffer(static_cast<std::size_t>(length) * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
  std::memcpy(buffer.data(), bytes, length);
  cvt.buf = buffer.data();
  cvt.len = static_cast<int>(length);
  if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) return nullptr;
  auto data = std::make_shared<AudioData>();
  std::size_t converted = cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : length;
  data->samples.resize(converted / sizeof(float) / AudioData::CHANNELS * AudioData::CHANNELS);
  std::memcpy(data->samples.data(), buffer.data(), data->samples.size() * sizeof(float));
  return data;
}

}  // namespace

bool AudioClip::LoadFile(const std::filesystem::path& path) {
  SDL_AudioSpec fileFormat;
  Uint8* bytes = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(path.c_str(), &fileFormat, &bytes, &length)) {
    Log::Error("AudioClip: cannot read \"" + path.string() + "\": " + SDL_GetError());
    return false;
  }
  std::shared_ptr<AudioData> data = Convert(fileFormat.format, fileFormat.channels, fileFormat.freq, bytes, length);
  SDL_FreeWAV(bytes);
  if (!data) {
    Log::Error("AudioClip: cannot convert \"" + path.string() + "\": " + SDL_GetError());
    return false;
  }
  data_ = std::move(data);
  return true;
}

std::string AudioClip::OnLoaded(const DataSource& source) {
  if (file.empty()) return {};
  std::optional<std::filesystem::path> path = source.PathOnDisk(file);
  if (!path) return {};  // a folder in memory: the sound stays silent
  std::error_code ec;
  if (!std::filesystem::is_regular_file(*path, ec)) return "no sound file \"" + file + "\" in the data folder";
  if (!LoadFile(*path)) return "cannot decode the sound file \"" + file + "\" (a WAV file is expected)";
  return {};
}

void AudioClip::SetSamples(const std::vector<float>& samples, int channels, int rate) {
  auto data = Convert(AUDIO_F32SYS, channels, rate, reinterpret_cast<const Uint8*>(samples.data()),
                      static_cast<Uint32>(samples.size() * sizeof(float)));
  data_ = data ? std::move(data) : std::make_shared<AudioData>();
}

float AudioClip::Length() const {
  return data_ ? static_cast<float>(data_->Frames()) / static_cast<float>(AudioData::RATE) : 0.0f;
}

void AudioClip::Reflect(TypeBuilder<AudioClip>& type) { type.Field("file", &AudioClip::file); }

}  // namespace engine

ENGINE_REGISTER_AS(engine::AudioClip, engine::Asset, "AudioClip")
