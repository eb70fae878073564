/*
 * Sums the playing voices into an output buffer, or moves them on silently, under one mutex shared
 * by the game and the device. Start adds a voice and hands out its id; Mix and Skip advance every
 * voice by the same count, then drop the finished ones. Ids of dropped voices simply match
 * nothing.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>

namespace engine {

VoiceId AudioMixer::Start(std::shared_ptr<const AudioData> data, float volume, bool loop) {
  if (!data || data->Frames() == 0) return 0;
  std::lock_guard lock(mutex_);
  VoiceId id = ++lastId_;
  // The counter wraps after 2^32 starts, and 0 must stay free to mean no voice.
  if (id == 0) id = ++lastId_;
  voices_.push_back({id, std::move(data), volume, 0, loop});
  return id;
}

void AudioMixer::Stop(VoiceId voice) {
  std::lock_guard lock(mutex_);
  std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void AudioMixer::SetVolume(VoiceId voice, float volume) {
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_) {
    if (v.id == voice) v.volume = volume;
  }
}

bool AudioMixer::IsPlaying(VoiceId voice) const {
  std::lock_guard lock(mutex_);
  return voice != 0 && std::any_of(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
}

std::size_t AudioMixer::VoiceCount() const {
  std::lock_guard lock(mutex_);
  return voices_.size();
}

// A loop of 100 frames at 90, moved by 30, lands on 20. Other voices run past their end, which
// DropEnded looks for. Start refuses empty sounds, so the divisor is not 0.
void AudioMixer::Advance(Voice& v, int frames) {
  v.frame += frames;
  if (v.loop) v.frame %= v.data->Frames();
}

void AudioMixer::DropEnded() {
  std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.frame >= v.data->Frames(); });
}

void AudioMixer::Mix(float* out, int frames) {
  const int channels = AudioData::CHANNELS;
  std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * channels, 0.0f);
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_) {
    const int total = v.data->Frames();
    const float* samples = v.data->samples.data();
    for (int f = 0; f < frames; ++f) {
      int at = v.frame + f;
      if (at >= total) {
        if (!v.loop) break;
        at %= total;
      }
      for (int c = 0; c < channels; ++c) out[f * channels + c] += samples[at * channels + c] * v.volume;
    }
    Advance(v, frames);
  }
  // Clamped only once all voices are in: 0.8 + 0.7 - 0.6 gives 0.9, not 0.4.
  for (int i = 0; i < frames * channels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
  DropEnded();
}

void AudioMixer::Skip(int frames) {
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_) Advance(v, frames);
  DropEnded();
}

}  // namespace engine
