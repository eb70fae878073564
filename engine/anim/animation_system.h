// AnimationSystem: plays every live animator once per frame, after Update and the routines
// (so parameters set there count in the same frame) and before LateUpdate.
#pragma once

#include <vector>

#include "engine/frame/engine_module.h"

namespace engine {

class Animator;
class Scene;

class AnimationSystem final : public EngineModule {
 public:
  void Attach(Scene& scene) override;
  void AfterRoutines() override;

 private:
  friend class Animator;
  void Add(Animator& animator);
  void Remove(Animator& animator);

  Scene* scene_ = nullptr;
  // Animators unregister in OnDisable, before they go; removal leaves a hole until the pass ends.
  std::vector<Animator*> animators_;
  bool holes_ = false;
};

}  // namespace engine
