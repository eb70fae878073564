#include "engine/sdl/sdl_audio_backend.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/log.h"

namespace engine {

namespace {

// Whether SDL could reach any sound output: a driver the user chose, a sound server's socket
// or a sound card. Without one, SDL's ALSA driver fills the terminal with the sound library's
// own complaints before it gives up, so the backend does not ask it.
bool SoundOutputReachable() {
  if (std::getenv("SDL_AUDIODRIVER") || std::getenv("PULSE_SERVER")) return true;
  std::error_code error;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
    const std::filesystem::path dir = runtime;
    if (std::filesystem::exists(dir / "pulse" / "native", error) || std::filesystem::exists(dir / "pipewire-0", error)) {
      return true;
    }
  }
  return std::filesystem::exists("/dev/snd", error);
}

}  // namespace

SdlAudioBackend::SdlAudioBackend() {
  if (!SoundOutputReachable()) {
    Log::Warning("Audio: no sound card or sound server here; playing without sound");
    return;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("Audio: no sound (") + SDL_GetError() + ")");
    return;
  }
  SDL_AudioSpec want{};
  want.freq = AudioData::RATE;
  want.format = AUDIO_F32SYS;
  want.channels = AudioData::CHANNELS;
  want.samples = 1024;
  want.callback = &SdlAudioBackend::Callback;
  want.userdata = this;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (device_ == 0) {
    Log::Warning(std::string("Audio: no sound device (") + SDL_GetError() + ")");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  SDL_PauseAudioDevice(device_, 0);
}

SdlAudioBackend::~SdlAudioBackend() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::Callback(void* self, uint8_t* stream, int length) {
  auto* backend = static_cast<SdlAudioBackend*>(self);
  int frames = length / static_cast<int>(sizeof(float) * AudioData::CHANNELS);
  backend->mixer_.Mix(reinterpret_cast<float*>(stream), frames);
}

void SdlAudioBackend::Advance(float realDelta) {
  if (device_ == 0) KeepTime(realDelta);  // with a device, its thread moves the voices on
}

}  // namespace engine
