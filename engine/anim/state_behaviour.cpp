/*
 * Registers StateBehaviour under that name as a kind of Asset.
 */
#include "engine/anim/state_behaviour.h"

#include "engine/scene/type_builder.h"

ENGINE_REGISTER_AS(engine::StateBehaviour, engine::Asset, "StateBehaviour")
