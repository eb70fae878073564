// AudioSystem: the module that owns the audio backend (the null one unless the window layer
// gives it SDL's) and moves it on once per frame, in real time: sound is not held by the
// game clock's time scale.
#pragma once

#include <memory>

#include "engine/audio/audio_backend.h"
#include "engine/frame/engine_module.h"

namespace engine {

class GameClock;

class AudioSystem final : public EngineModule {
 public:
  explicit AudioSystem(std::unique_ptr<AudioBackend> backend = std::make_unique<NullAudioBackend>());

  void Attach(Scene& scene) override;
  void EndFrame() override;

  AudioBackend& Backend() { return *backend_; }
  AudioMixer& Mixer() { return backend_->Mixer(); }

 private:
  std::unique_ptr<AudioBackend> backend_;
  const GameClock* clock_ = nullptr;
};

}  // namespace engine
