// Ragdoller: turns an animated enemy model into a physics ragdoll. Until then its rigid
// bodies are kinematic and the animation drives them; a punch lets physics take over.
#pragma once

#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/vec3.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

class Ragdoller : public engine::Component {
 public:
  void Start() override;

  void Enable();
  // Enables the ragdoll and gives its first body `force` as an impulse.
  void GetPunch(engine::Vec3 force);

  static void Reflect(engine::TypeBuilder<Ragdoller>& type);

 private:
  // Finds the model's animator and bodies once, also for a punch that comes before the
  // first frame.
  void Collect();

  std::vector<engine::Ref<engine::Rigidbody>> bodies;
  engine::Ref<engine::Animator> animator;
  bool collected = false;
};
