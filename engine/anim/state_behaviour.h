// StateBehaviour: something an animation state does when it is entered, listed per state in
// an AnimatorController. Behaviours are assets: one can serve several states, controllers
// and animators, which then also share whatever fields it changes.
#pragma once

#include "engine/scene/asset.h"

namespace engine {

class Animator;

class StateBehaviour : public Asset {
 public:
  virtual void OnStateEnter(Animator& animator) = 0;
};

}  // namespace engine
