// AudioBackend: where the mixer's sound goes. The null backend has no device: each frame it
// moves the voices on by the real time that passed, so sounds start and end as they would
// with a device. The SDL backend plays through SDL's audio device.
#pragma once

#include "engine/audio/audio_mixer.h"

namespace engine {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  AudioMixer& Mixer() { return mixer_; }
  // Once per frame with the frame's real time.
  virtual void Advance(float realDelta) = 0;

 protected:
  // Moves the voices on by `realDelta` seconds, as a device would have played them.
  void KeepTime(float realDelta);
  AudioMixer mixer_;

 private:
  double pendingFrames_ = 0.0;  // the part of a frame the last step left over
};

class NullAudioBackend final : public AudioBackend {
 public:
  void Advance(float realDelta) override { KeepTime(realDelta); }
};

}  // namespace engine
