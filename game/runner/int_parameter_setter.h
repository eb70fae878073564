// IntParameterSetter: a state behaviour that sets an int animation parameter when its state
// is entered, to a fixed value or to one drawn at random.
#pragma once

#include <string>

#include "engine/anim/state_behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
}

class IntParameterSetter : public engine::StateBehaviour {
 public:
  std::string parameter;
  int value = 0;  // overwritten by each random draw
  bool random = false;
  int randomMin = 0;  // inclusive
  int randomMax = 0;  // inclusive

  void OnStateEnter(engine::Animator& animator) override;

  static void Reflect(engine::TypeBuilder<IntParameterSetter>& type);
};
