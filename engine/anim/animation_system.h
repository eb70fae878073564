// AnimationSystem: plays every live animator once per frame, after Update and the routines
// (so parameters set there count in the same frame) and before LateUpdate.
#pragma once

#include "engine/core/live_list.h"
#include "engine/frame/engine_module.h"

namespace engine {

class Animator;
class Scene;

class AnimationSystem final : public EngineModule {
 public:
  void Attach(Scene& scene) override;
  void AfterRoutines() override;

  void Add(Animator& animator) { animators_.Add(animator); }
  void Remove(Animator& animator) { animators_.Remove(animator); }

 private:
  Scene* scene_ = nullptr;
  LiveList<Animator> animators_;
};

}  // namespace engine
