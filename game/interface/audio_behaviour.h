// AudioBehaviour: plays sound sets on its audio source while the player's sound switch is
// on. PlaySound takes a sound set, so it can answer a channel of sound sets directly.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/interface/sound_set.h"
#include "game/shared/shared_variable.h"

namespace Verdane::Managers {

class AudioBehaviour : public engine::Component {
 public:
  // The sound switch; a missing one reads as off.
  engine::Ref<SharedVariable<bool>> audioStatus;
  engine::Ref<engine::AudioSource> audioSource;

  void PlaySound(engine::Ref<SoundSet> sound);

  static void Reflect(engine::TypeBuilder<AudioBehaviour>& type);
};

}  // namespace Verdane::Managers
