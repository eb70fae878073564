#include "game/runner/int_parameter_setter.h"

#include <algorithm>
#include <cstdint>

#include "engine/anim/animator.h"
#include "engine/core/random.h"
#include "engine/scene/type_builder.h"

namespace {

// Uniform in [a, b], both ends possible, whichever way round the bounds were given.
int DrawInclusive(engine::Random& random, int a, int b) {
  int low = std::min(a, b);
  int high = std::max(a, b);
  if (high < INT32_MAX) return random.Range(low, high + 1);
  // The top of the int range has no exclusive bound above it: draw from one below and
  // shift up, or take all 32 bits for the whole range.
  if (low > INT32_MIN) return random.Range(low - 1, high) + 1;
  return static_cast<int>(random.NextU32());
}

}  // namespace

void IntParameterSetter::OnStateEnter(engine::Animator& animator) {
  if (random) value = DrawInclusive(animator.Rng(), randomMin, randomMax);
  animator.SetInteger(parameter, value);
}

void IntParameterSetter::Reflect(engine::TypeBuilder<IntParameterSetter>& type) {
  type.Field("parameter", &IntParameterSetter::parameter)
      .Field("value", &IntParameterSetter::value)
      .Field("random", &IntParameterSetter::random)
      .Field("randomMin", &IntParameterSetter::randomMin)
      .Field("randomMax", &IntParameterSetter::randomMax);
}

ENGINE_REGISTER(IntParameterSetter, engine::StateBehaviour)
