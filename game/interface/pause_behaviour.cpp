/*
 * Writes the scene clock's time scale outright, so unpausing always gives 1, whatever scale was
 * set before the pause.
 */
#include "game/interface/pause_behaviour.h"

#include "engine/scene/scene.h"
#include "engine/scene/type_builder.h"

void PauseBehaviour::SetPauseState(bool isPaused) { GetScene().Clock().SetTimeScale(isPaused ? 0.0f : 1.0f); }

void PauseBehaviour::Reflect(engine::TypeBuilder<PauseBehaviour>& type) {
  type.Operation("SetPauseState", &PauseBehaviour::SetPauseState);
}

ENGINE_REGISTER(PauseBehaviour, engine::Component)
