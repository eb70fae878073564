// AudioMixer: the voices that sound at the moment, each a clip's samples with a volume and a
// place. A device's audio thread pulls mixed samples; without a device time just moves the
// voices on. Thread-safe: the game starts and stops voices while the device mixes.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

using VoiceId = uint32_t;  // 0: no voice

class AudioMixer {
 public:
  // A game seldom sounds more voices than this at once: room kept from the start, so the
  // first crowded moment of play does not grow the list under the device's lock.
  static constexpr std::size_t VOICE_ROOM = 32;

  AudioMixer() { voices_.reserve(VOICE_ROOM); }

  VoiceId Start(std::shared_ptr<const AudioData> data, float volume, bool loop);
  void Stop(VoiceId voice);
  void SetVolume(VoiceId voice, float volume);
  bool IsPlaying(VoiceId voice) const;
  std::size_t VoiceCount() const;

  // Writes `frames` stereo frames of every voice summed (clamped to [-1, 1]) and moves the
  // voices on; ended voices are dropped.
  void Mix(float* out, int frames);
  // Moves the voices on by `frames` without producing sound.
  void Skip(int frames);

 private:
  struct Voice {
    VoiceId id;
    std::shared_ptr<const AudioData> data;
    float volume;
    int frame;
    bool loop;
  };
  static void Advance(Voice& v, int frames);
  // Drops the voices that played to their end; the caller holds the lock.
  void DropEnded();

  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  VoiceId lastId_ = 0;
};

}  // namespace engine
