// IntParameterCycle: a state behaviour that steps an int animation parameter through
// minValue … maxValue, one step each time its state is entered (animation variants).
#pragma once

#include <string>

#include "engine/anim/state_behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
}

class IntParameterCycle : public engine::StateBehaviour {
 public:
  std::string parameter;
  int minValue = 0;
  int maxValue = 1;

  void OnStateEnter(engine::Animator& animator) override;

  static void Reflect(engine::TypeBuilder<IntParameterCycle>& type);
};
