/*
 * Plays the mixer through an SDL device, whose audio thread calls Callback for samples. If audio
 * cannot be opened, device_ stays 0 and Advance keeps time instead.
 */
#include "engine/audio/sdl_audio_backend.h"

#include <SDL.h>

#include "engine/core/log.h"

namespace engine {

SdlAudioBackend::SdlAudioBackend() {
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
  // Allowing no changes makes SDL convert for the hardware, so Callback gets the format asked for.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (device_ == 0) {
    Log::Warning(std::string("Audio: no sound device (") + SDL_GetError() + ")");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  // SDL opens devices paused.
  SDL_PauseAudioDevice(device_, 0);
}

SdlAudioBackend::~SdlAudioBackend() {
  if (device_ == 0) return;
  // Closing ends the callbacks before the base class destroys the mixer they use.
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::Callback(void* self, uint8_t* stream, int length) {
  auto* backend = static_cast<SdlAudioBackend*>(self);
  // The length is in bytes: 8192 / 8 is 1024 frames.
  int frames = length / static_cast<int>(sizeof(float) * AudioData::CHANNELS);
  backend->mixer_.Mix(reinterpret_cast<float*>(stream), frames);
}

void SdlAudioBackend::Advance(float realDelta) {
  if (device_ == 0) KeepTime(realDelta);  // with a device, its thread moves the voices on
}

}  // namespace engine
