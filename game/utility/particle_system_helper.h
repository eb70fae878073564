// ParticleSystemHelper: plays a particle effect unless it is already playing, so repeated
// events (hits in quick succession) do not restart it.
#pragma once

#include "engine/particles/particle_effect.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace Verdane::Utility {

class ParticleSystemHelper : public engine::Component {
 public:
  engine::Ref<engine::ParticleEffect> particleSystemTarget;  // the editor fills in the one on this object

  // With its children; nothing without an effect.
  void PlayIfNotPlaying();

  void OnValidate() override;

  static void Reflect(engine::TypeBuilder<ParticleSystemHelper>& type);
};

}  // namespace Verdane::Utility
