/*
 * Plays sounds through the AudioSystem's mixer and remembers their voice ids: one for the clip, a
 * list for the one-shots. The mixer is looked up on each call, and without an AudioSystem the
 * playing calls do nothing. Voices end on their own in the mixer, so stored ids may be stale; the
 * mixer ignores those.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_system.h"
#include "engine/core/contract.h"
#include "engine/scene/scene.h"
#include "engine/scene/type_builder.h"

namespace engine {

AudioMixer* AudioSource::Mixer() const {
  auto* system = GetServices().Find<AudioSystem>();
  return system ? &system->Mixer() : nullptr;
}

void AudioSource::DropEnded() {
  AudioMixer* mixer = Mixer();
  // Without a mixer nothing can be sounding, so the whole list is cleared.
  std::erase_if(oneShots_, [mixer](const OneShot& s) { return !mixer || !mixer->IsPlaying(s.voice); });
}

void AudioSource::SetVolume(float value) {
  if (!Expect(IsFinite(value), "AudioSource::SetVolume: the volume is not finite (NaN or infinity); give 0 to 1")) {
    return;
  }
  volume = Clamp01(value);
  AudioMixer* mixer = Mixer();
  if (!mixer) return;
  // With no clip playing voice_ is 0, an id the mixer gives to no voice.
  mixer->SetVolume(voice_, volume);
  for (const OneShot& s : oneShots_) mixer->SetVolume(s.voice, volume * s.scale);
}

void AudioSource::Play() {
  AudioMixer* mixer = Mixer();
  if (!mixer) return;
  mixer->Stop(voice_);
  // Cleared first, so a source without a clip does not keep the stopped voice's id.
  voice_ = 0;
  // The volume is clamped again because the public field can be set without SetVolume.
  if (const AudioClip* c = clip.Get()) voice_ = mixer->Start(c->Data(), Clamp01(volume), loop);
}

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
  AudioMixer* mixer = Mixer();
  if (!mixer) return;
  // Pruning before each addition keeps finished one-shots from piling up.
  DropEnded();
  float scale = std::max(volumeScale, 0.0f);
  // The scale is kept so that SetVolume can work out the product anew: volume 0.5 at scale 0.8
  // sounds at 0.4. A start that returns 0 is not recorded.
  if (VoiceId v = mixer->Start(oneShot.Data(), Clamp01(volume) * scale, false)) oneShots_.push_back({v, scale});
}

void AudioSource::Stop() {
  if (AudioMixer* mixer = Mixer()) {
    mixer->Stop(voice_);
    for (const OneShot& s : oneShots_) mixer->Stop(s.voice);
  }
  voice_ = 0;
  oneShots_.clear();
}

bool AudioSource::IsPlaying() const {
  AudioMixer* mixer = Mixer();
  if (!mixer) return false;
  if (mixer->IsPlaying(voice_)) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(), [mixer](const OneShot& s) { return mixer->IsPlaying(s.voice); });
}

namespace {
// A source seldom layers more one-shots than this: room taken when it wakes, so sounds in
// play do not grow the list.
constexpr std::size_t ONE_SHOT_ROOM = 16;
}  // namespace

void AudioSource::Awake() { oneShots_.reserve(ONE_SHOT_ROOM); }

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Reflect(TypeBuilder<AudioSource>& type) {
  type.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Operation("Play", &AudioSource::Play)
      .Operation("Stop", &AudioSource::Stop)
      .Operation("SetVolume", &AudioSource::SetVolume)
      .Operation("SetClip", &AudioSource::SetClip);
}

}  // namespace engine

ENGINE_REGISTER_AS(engine::AudioSource, engine::Component, "AudioSource")
