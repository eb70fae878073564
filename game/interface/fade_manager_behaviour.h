// FadeManagerBehaviour: a screen transition drawn by a material's shader from one progress
// value ("_Progress": 1 covered, 0 clear). The progress follows a designer curve over time:
// a fade in brings the cover in and raises its completion channel, a fade out takes it away
// and hides the cover image. The component runs its per-frame step only while a fade runs.
#pragma once

#include "engine/render/material.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/tween/animation_curve.h"
#include "engine/ui/image.h"
#include "game/shared/event_channel.h"
#include "game/shared/shared_constant.h"
#include "game/shared/shared_variable.h"

namespace Verdane::Managers {

class FadeManagerBehaviour : public engine::Component {
 public:
  static constexpr const char* PROGRESS_PROPERTY = "_Progress";

  engine::Ref<engine::Material> fadeMaterial;
  // Progress over time for a fade in; its last key's time is the fade's duration. A fade out
  // shows 1 minus the curve.
  engine::AnimationCurve transition;
  // This fader's own speed factor, on top of the game clock's time scale.
  engine::Ref<SharedConstant<float>> timeScale;
  engine::Ref<EventChannel<>> fadeCompleted;
  engine::Ref<SharedVariable<bool>> startFaded;

  void StartFadeIn(engine::Ref<EventChannel<>> onComplete);
  // The channel is raised when this fade out has ended, and stays the completion channel.
  void StartFadeOut(engine::Ref<EventChannel<>> onComplete);
  void StartFade(bool fadeIn);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  static void Reflect(engine::TypeBuilder<FadeManagerBehaviour>& type);

 private:
  engine::Routine RaiseFadeCompletedNextFrame();
  void SetProgress(float value);
  void SetCoverActive(bool active);
  void RaiseFadeCompleted();

  engine::Ref<engine::Image> image;
  bool fadeIn = false;
  float time = 0.0f;
  bool raiseAtFadeOutEnd_ = false;
};

}  // namespace Verdane::Managers
