/*
 * Advances every listed animator by the scene clock's delta time; Attach must run first, since
 * AfterRoutines reads the scene it stores.
 */
#include "engine/anim/animation_system.h"

#include "engine/anim/animator.h"
#include "engine/frame/module_membership.h"
#include "engine/scene/scene.h"

namespace engine {

void AnimationSystem::Attach(Scene& scene) {
  scene_ = &scene;
  AddLiveComponents<Animator>(scene, *this);
}

void AnimationSystem::AfterRoutines() {
  const float dt = scene_->Clock().DeltaTime();
  animators_.ForEach([dt](Animator& a) { a.Advance(dt); });
}

}  // namespace engine
