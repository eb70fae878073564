// FadeManager: the screen fader. It tweens the opacity of one full-screen image: fading out
// covers the screen (opacity 1), fading in uncovers it (opacity 0). Combined transitions
// cover and uncover again, with a channel or callback while covered or once uncovered.
// Moves run on the game clock, so a paused game holds a fade where it is.
#pragma once

#include <functional>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/tween/ease.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "game/shared/event_channel.h"
#include "game/shared/value_ref.h"

class FadeManager : public engine::Component {
 public:
  using Callback = std::function<void()>;

  static constexpr float FadeInValue = 0.0f;
  static constexpr float FadeOutValue = 1.0f;

  // The fader created last. A Ref, so it reads as empty once that fader is gone.
  static engine::Ref<FadeManager> Instance;

  engine::Ref<engine::Image> fadeImage;
  bool startFaded = false;
  ValueRef<float> fadeDuration;
  engine::Ease fadeEaseType = engine::Ease::Linear;

  // Without a `time` a move lasts the value of `fadeDuration` when it starts. Callbacks may
  // be empty; a missing channel is skipped.
  void FadeOut();
  void FadeOut(float time);
  void FadeOut(engine::Ref<EventChannel<>> eventFadeOver);
  void FadeOut(Callback callback);
  void FadeOut(float time, Callback callback);

  void FadeIn();
  void FadeIn(float time);
  void FadeIn(engine::Ref<EventChannel<>> eventFadeOver);
  void FadeIn(Callback callback);
  void FadeIn(float time, Callback callback);
  void FadeIn(float time, engine::Ref<EventChannel<>> eventFadeOver, Callback callback);

  // Cover, then uncover.
  void FadeComplete();
  void FadeComplete(float time);
  // Cover, raise or call while covered, then uncover.
  void FadeCompleteWithEventBetween(engine::Ref<EventChannel<>> eventWhileTransition);
  void FadeCompleteWithEventBetween(Callback callbackWhileTransition);
  void FadeCompleteWithEventBetween(float time, engine::Ref<EventChannel<>> eventWhileTransition);
  void FadeCompleteWithEventBetween(float time, Callback callbackWhileTransition);
  // Cover, uncover, then raise or call.
  void FadeCompleteWithEventAfter(engine::Ref<EventChannel<>> eventAfterTransition);
  void FadeCompleteWithEventAfter(Callback callbackAfterTransition);
  void FadeCompleteWithEventAfter(float time, engine::Ref<EventChannel<>> eventAfterTransition);
  void FadeCompleteWithEventAfter(float time, Callback callbackAfterTransition);

  void Awake() override;
  void Start() override;

  static void Reflect(engine::TypeBuilder<FadeManager>& type);

 private:
  void SetOpacity(float value);
  void StartFade(float targetValue, float time, engine::TweenCallback callback);
  float DefaultDuration() const { return fadeDuration.GetValue(); }
};
