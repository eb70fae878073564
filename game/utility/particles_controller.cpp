/*
 * Passes Play, Stop and Clear on to one particle effect, each doing nothing while the reference
 * resolves to none. Start fills an empty reference from the same object, so with none assigned,
 * calls made before Start have no effect.
 */
#include "game/utility/particles_controller.h"

#include "engine/scene/type_builder.h"

namespace Verdane::Utility {

void ParticlesController::Start() {
  if (!particle) particle = GetComponent<engine::ParticleEffect>();
}

void ParticlesController::Play() {
  if (engine::ParticleEffect* effect = particle.Get()) effect->Play(true);
}

void ParticlesController::Stop() {
  if (engine::ParticleEffect* effect = particle.Get()) effect->Stop();
}

void ParticlesController::Clear() {
  if (engine::ParticleEffect* effect = particle.Get()) effect->Clear();
}

void ParticlesController::Reflect(engine::TypeBuilder<ParticlesController>& type) {
  type.Field("particle", &ParticlesController::particle)
      .Operation("Play", &ParticlesController::Play)
      .Operation("Stop", &ParticlesController::Stop)
      .Operation("Clear", &ParticlesController::Clear);
}

}  // namespace Verdane::Utility

ENGINE_REGISTER_AS(Verdane::Utility::ParticlesController, engine::Component, "ParticlesController")
