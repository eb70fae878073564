/*
 * Steps a float parameter and reports its arrival by exact equality, which holds because Update
 * stores the final value itself once a step would pass it.
 */
#include "game/utility/shader_param_float.h"

#include <cmath>
#include <string>

#include "engine/scene/type_builder.h"

namespace Verdane {

void ShaderParamFloat::Start() { currentValue = initialValue; }

void ShaderParamFloat::Update(float value) {
  const float next = currentValue + value;
  // With a final value of -1, steps of 0.6 from 0 give 0.6, then 1.2, whose magnitude passes 1, so
  // -1 is stored.
  currentValue = std::fabs(next) > std::fabs(finalValue) ? finalValue : next;
}

bool ShaderParamFloat::IsCompleted() const { return currentValue == finalValue; }

void ShaderParamFloat::Reflect(engine::TypeBuilder<ShaderParamFloat>& type) {
  // The designer's fields live in the generic base; they are listed as this record's own.
  type.Field<std::string>("param", &ShaderParamFloat::param)
      .Field<float>("duration", &ShaderParamFloat::duration)
      .Field<float>("initialValue", &ShaderParamFloat::initialValue)
      .Field<float>("finalValue", &ShaderParamFloat::finalValue);
}

}  // namespace Verdane

ENGINE_REGISTER_AS(Verdane::ShaderParamFloat, void, "ShaderParamFloat")
