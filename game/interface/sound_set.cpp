/*
 * Draws a random clip from a set and registers the set, with its channel and list kinds, under its
 * short name.
 */
#include "game/interface/sound_set.h"

#include "engine/core/random.h"
#include "engine/scene/type_builder.h"
#include "game/shared/shared_registration.h"

namespace Verdane::Managers {

engine::Ref<engine::AudioClip> SoundSet::GetSound(engine::Random& random) const {
  if (soundsElements.empty()) return nullptr;
  // Relies on Range leaving out its upper bound: three clips ask for Range(0, 3) and use indexes 0
  // to 2.
  return soundsElements[static_cast<std::size_t>(random.Range(0, static_cast<int>(soundsElements.size())))];
}

void SoundSet::Reflect(engine::TypeBuilder<SoundSet>& type) {
  type.Field("tag", &SoundSet::tag)
      .Field("soundsElements", &SoundSet::soundsElements)
      .Field("isOnePlayShoot", &SoundSet::isOnePlayShoot)
      .Field("volume", &SoundSet::volume);
}

}  // namespace Verdane::Managers

ENGINE_REGISTER_AS(Verdane::Managers::SoundSet, engine::Asset, "SoundSet")

namespace {
// Exists for its initializer, which does the registration during static initialization.
[[maybe_unused]] const bool soundSetKinds =
    RegisterSharedKinds<Verdane::Managers::SoundSet, KIND_CHANNEL | KIND_LIST>("SoundSet");
}
