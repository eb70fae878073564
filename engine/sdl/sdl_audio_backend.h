// SdlAudioBackend: plays the mixer through SDL's default audio device (SDL_AUDIODRIVER picks
// the driver; tests use "dummy"). A device that cannot be opened is reported once and the
// backend then keeps time like the null one.
#pragma once

#include <cstdint>

#include "engine/audio/audio_backend.h"

namespace engine {

class SdlAudioBackend final : public AudioBackend {
 public:
  SdlAudioBackend();
  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  bool IsOpen() const { return device_ != 0; }
  void Advance(float realDelta) override;

 private:
  static void Callback(void* self, uint8_t* stream, int length);

  uint32_t device_ = 0;
};

}  // namespace engine
