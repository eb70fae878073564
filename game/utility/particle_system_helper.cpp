/*
 * Starts the bound effect on request when it is idle, with an empty reference filled in by
 * validation and not by the play call.
 */
#include "game/utility/particle_system_helper.h"

#include "engine/scene/type_builder.h"

namespace Verdane::Utility {

void ParticleSystemHelper::PlayIfNotPlaying() {
  engine::ParticleEffect* effect = particleSystemTarget.Get();
  if (effect && !effect->IsPlaying()) effect->Play(true);
}

void ParticleSystemHelper::OnValidate() {
  // An effect already assigned is kept, so a designer can point at one on another object.
  if (!particleSystemTarget) particleSystemTarget = GetComponent<engine::ParticleEffect>();
}

void ParticleSystemHelper::Reflect(engine::TypeBuilder<ParticleSystemHelper>& type) {
  type.Field("particleSystemTarget", &ParticleSystemHelper::particleSystemTarget)
      .Operation("PlayIfNotPlaying", &ParticleSystemHelper::PlayIfNotPlaying);
}

}  // namespace Verdane::Utility

ENGINE_REGISTER_AS(Verdane::Utility::ParticleSystemHelper, engine::Component, "ParticleSystemHelper")
