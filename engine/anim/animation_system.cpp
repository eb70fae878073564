#include "engine/anim/animation_system.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/scene/scene.h"

namespace engine {

void AnimationSystem::Attach(Scene& scene) {
  scene_ = &scene;
  for (Animator* animator : scene.FindObjectsOfType<Animator>()) {
    if (animator->IsActiveAndEnabled() && !animator->system_) {
      animator->system_ = this;
      Add(*animator);
    }
  }
}

void AnimationSystem::Add(Animator& animator) { animators_.push_back(&animator); }

void AnimationSystem::Remove(Animator& animator) {
  auto it = std::find(animators_.begin(), animators_.end(), &animator);
  if (it == animators_.end()) return;
  *it = nullptr;
  holes_ = true;
}

void AnimationSystem::AfterRoutines() {
  const float dt = scene_->Clock().DeltaTime();
  // Animators enabled during the pass start with the next frame.
  const std::size_t count = animators_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (Animator* a = animators_[i]) a->Advance(dt);
  }
  if (!holes_) return;
  std::erase(animators_, nullptr);
  holes_ = false;
}

}  // namespace engine
