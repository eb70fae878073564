#include "game/runner/int_parameter_cycle.h"

#include "engine/anim/animator.h"
#include "engine/scene/type_builder.h"

void IntParameterCycle::OnStateEnter(engine::Animator& animator) {
  int value = animator.GetInteger(parameter);
  // Compared before adding, so a value at the top of the int range wraps instead of overflowing.
  animator.SetInteger(parameter, value >= maxValue ? minValue : value + 1);
}

void IntParameterCycle::Reflect(engine::TypeBuilder<IntParameterCycle>& type) {
  type.Field("parameter", &IntParameterCycle::parameter)
      .Field("minValue", &IntParameterCycle::minValue)
      .Field("maxValue", &IntParameterCycle::maxValue);
}

ENGINE_REGISTER(IntParameterCycle, engine::StateBehaviour)
