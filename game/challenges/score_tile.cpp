/*
 * Registers the tile component and exposes its multiplier as a reflected field.
 */
#include "game/challenges/score_tile.h"

#include "engine/scene/type_builder.h"

void ScoreTile::Reflect(engine::TypeBuilder<ScoreTile>& type) { type.Field("multiplier", &ScoreTile::multiplier); }

ENGINE_REGISTER(ScoreTile, engine::Component)
