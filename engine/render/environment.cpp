/*
 * Ties Environment's fields to the names they are reflected under and registers the type as a
 * Component.
 */
#include "engine/render/environment.h"

#include "engine/scene/type_builder.h"

namespace engine {

void Environment::Reflect(TypeBuilder<Environment>& type) {
  // The names are plain strings beside the member pointers: renaming a member does not change
  // them.
  type.Field("skyTopColor", &Environment::skyTopColor)
      .Field("skyHorizonColor", &Environment::skyHorizonColor)
      .Field("drawGround", &Environment::drawGround)
      .Field("groundColor", &Environment::groundColor)
      .Field("groundHeight", &Environment::groundHeight)
      .Field("fogStart", &Environment::fogStart)
      .Field("fogEnd", &Environment::fogEnd);
}

}  // namespace engine

ENGINE_REGISTER_AS(engine::Environment, engine::Component, "Environment")
