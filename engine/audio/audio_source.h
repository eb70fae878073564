// AudioSource: plays clips on its object. Play replaces what the source plays with its clip;
// PlayOneShot layers a clip over it without touching the current one. The volume applies to
// both (one-shots at their own scale of it). Stopping, disabling or deactivating silences it.
#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {

class AudioSource final : public Component {
 public:
  Ref<AudioClip> clip;
  float volume = 1.0f;
  bool loop = false;
  bool playOnAwake = false;  // plays each time the source is enabled

  void SetClip(Ref<AudioClip> value) { clip = value; }
  void SetVolume(float value);
  void Play();
  void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1.0f);
  void Stop();
  // Whether the clip, or any one-shot, still sounds.
  bool IsPlaying() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<AudioSource>& type);

 private:
  struct OneShot {
    VoiceId voice;
    float scale;
  };
  AudioMixer* Mixer() const;
  void DropEnded();

  VoiceId voice_ = 0;
  std::vector<OneShot> oneShots_;
};

}  // namespace engine
