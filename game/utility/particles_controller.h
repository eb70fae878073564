// ParticlesController: Play, Stop and Clear of one particle effect, for events and buttons
// to bind to. Without one assigned it takes the effect on its own object.
#pragma once

#include "engine/particles/particle_effect.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace Verdane::Utility {

class ParticlesController : public engine::Component {
 public:
  engine::Ref<engine::ParticleEffect> particle;

  // With its children.
  void Play();
  void Stop();
  // Removes the live particles.
  void Clear();

  void Start() override;

  static void Reflect(engine::TypeBuilder<ParticlesController>& type);
};

}  // namespace Verdane::Utility
