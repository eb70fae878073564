/*
 * Plays one clip per call, and asks the set for a clip only after the switch, the set and the
 * source have passed their checks.
 */
#include "game/interface/audio_behaviour.h"

#include "engine/scene/type_builder.h"

namespace Verdane::Managers {

void AudioBehaviour::PlaySound(engine::Ref<SoundSet> sound) {
  if (!audioStatus || !audioStatus->GetValue()) return;
  const SoundSet* set = sound.Get();
  engine::AudioSource* source = audioSource.Get();
  if (!set || !source) return;
  engine::Ref<engine::AudioClip> clip = set->GetSound(Rng());
  if (!clip) return;
  // A one-shot gets its clip and volume with the call. The other path stores both on the source,
  // where they stay until another such sound replaces them.
  if (set->isOnePlayShoot) {
    source->PlayOneShot(*clip, set->volume);
    return;
  }
  source->SetClip(clip);
  source->SetVolume(set->volume);
  source->Play();
}

void AudioBehaviour::Reflect(engine::TypeBuilder<AudioBehaviour>& type) {
  type.Field("audioStatus", &AudioBehaviour::audioStatus)
      .Field("audioSource", &AudioBehaviour::audioSource)
      .Operation("PlaySound", &AudioBehaviour::PlaySound);
}

}  // namespace Verdane::Managers

ENGINE_REGISTER_AS(Verdane::Managers::AudioBehaviour, engine::Component, "AudioBehaviour")
