/*
 * Fades one image by animating its alpha. The overloads only choose a target, a duration and what
 * to run at the end; all of them come down to StartFade, with channels wrapped as callbacks on the
 * way. The compound fades start a fade in from the completion of a fade out, and differ in whether
 * the caller's callback runs between the two or after both.
 */
#include "game/interface/fade_manager.h"

#include <utility>

#include "engine/scene/services.h"
#include "engine/scene/type_builder.h"
#include "game/shared/value_ref_type.h"

using engine::Ref;
using Channel = Ref<EventChannel<>>;

Ref<FadeManager> FadeManager::Instance;

namespace {

// The channel is captured by value, so it stays referenced for as long as the fade may need it. An
// unassigned one gives a callback that does nothing.
FadeManager::Callback Raiser(Channel channel) {
  return [channel] { RaiseIfAssigned(channel); };
}

// An empty callback has to stay empty: wrapped in a lambda it would pass the test in StartFade and
// then be called with nothing inside.
engine::TweenCallback CallIfGiven(FadeManager::Callback callback) {
  if (!callback) return nullptr;
  return [callback = std::move(callback)] { callback(); };
}

}  // namespace

// The fader that woke last is the one Instance refers to.
void FadeManager::Awake() { Instance = this; }

void FadeManager::Start() {
  // This only sets the starting alpha; revealing the scene takes a later call to FadeIn.
  if (startFaded) SetOpacity(FadeOutValue);
}

void FadeManager::SetOpacity(float value) {
  if (engine::Image* image = fadeImage.Get()) image->color.a = value;
}

void FadeManager::StartFade(float targetValue, float time, engine::TweenCallback callback) {
  auto* tweens = GetServices().Find<engine::Tweens>();
  if (!tweens) {
    // Nothing can animate: land on the target at once, so what waits for the fade still runs.
    SetOpacity(targetValue);
    // Here the callback runs before StartFade returns, so a compound fade goes through both halves
    // within one call and ends at FadeInValue.
    if (callback) callback();
    return;
  }
  // The accessors hold the image itself and test it at each use, as it can be destroyed apart from
  // the fader that the tween has as its target.
  Ref<engine::Image> image = fadeImage;
  tweens
      ->To([image] { return image ? image->color.a : 0.0f; },
           [image](float a) {
             if (engine::Image* i = image.Get()) i->color.a = a;
           },
           targetValue, time)
      .SetEase(fadeEaseType)
      .SetTarget(*this)
      .OnComplete(std::move(callback));
}

void FadeManager::FadeOut() { StartFade(FadeOutValue, DefaultDuration(), nullptr); }
void FadeManager::FadeOut(float time) { StartFade(FadeOutValue, time, nullptr); }
void FadeManager::FadeOut(Channel eventFadeOver) { FadeOut(Raiser(eventFadeOver)); }
void FadeManager::FadeOut(Callback callback) {
  StartFade(FadeOutValue, DefaultDuration(), CallIfGiven(std::move(callback)));
}
void FadeManager::FadeOut(float time, Callback callback) {
  StartFade(FadeOutValue, time, CallIfGiven(std::move(callback)));
}

void FadeManager::FadeIn() { StartFade(FadeInValue, DefaultDuration(), nullptr); }
void FadeManager::FadeIn(float time) { StartFade(FadeInValue, time, nullptr); }
void FadeManager::FadeIn(Channel eventFadeOver) { FadeIn(Raiser(eventFadeOver)); }
void FadeManager::FadeIn(Callback callback) {
  StartFade(FadeInValue, DefaultDuration(), CallIfGiven(std::move(callback)));
}
void FadeManager::FadeIn(float time, Callback callback) {
  StartFade(FadeInValue, time, CallIfGiven(std::move(callback)));
}
void FadeManager::FadeIn(float time, Channel eventFadeOver, Callback callback) {
  // One callback is made of the two, run when the fade ends: the channel first, then the caller's
  // callback if there is one.
  FadeIn(time, [raise = Raiser(eventFadeOver), callback = std::move(callback)] {
    raise();
    if (callback) callback();
  });
}

// The second move starts from the first one's completion. The fader is held by Ref there: a
// channel raised while covered may well take the fader's level down with it.

void FadeManager::FadeComplete() { FadeCompleteWithEventBetween(Callback{}); }
// The type is spelled out because a bare {} would fit the Channel overload as well.
void FadeManager::FadeComplete(float time) { FadeCompleteWithEventBetween(time, Callback{}); }

void FadeManager::FadeCompleteWithEventBetween(Channel eventWhileTransition) {
  FadeCompleteWithEventBetween(Raiser(eventWhileTransition));
}
void FadeManager::FadeCompleteWithEventBetween(Callback callbackWhileTransition) {
  StartFade(FadeOutValue, DefaultDuration(),
            [self = Ref<FadeManager>(this), callback = std::move(callbackWhileTransition)] {
              // The callback runs before the fade in starts, so what it changes is changed while
              // the image still covers the view.
              if (callback) callback();
              if (self) self->FadeIn();
            });
}
void FadeManager::FadeCompleteWithEventBetween(float time, Channel eventWhileTransition) {
  FadeCompleteWithEventBetween(time, Raiser(eventWhileTransition));
}
void FadeManager::FadeCompleteWithEventBetween(float time, Callback callbackWhileTransition) {
  // The time applies to each half, not to the whole: with 0.5 the callback runs after half a
  // second and the view is clear again after one.
  StartFade(FadeOutValue, time, [self = Ref<FadeManager>(this), time, callback = std::move(callbackWhileTransition)] {
    if (callback) callback();
    if (self) self->FadeIn(time);
  });
}

void FadeManager::FadeCompleteWithEventAfter(Channel eventAfterTransition) {
  FadeCompleteWithEventAfter(Raiser(eventAfterTransition));
}
void FadeManager::FadeCompleteWithEventAfter(Callback callbackAfterTransition) {
  // The callback is handed on to the second fade and runs when that one ends. The lambda is
  // mutable because moving a captured callback out changes it, which also means it can serve only
  // one completion.
  StartFade(FadeOutValue, DefaultDuration(),
            [self = Ref<FadeManager>(this), callback = std::move(callbackAfterTransition)]() mutable {
              // If the fader is gone by now, the callback is dropped with it, unlike in the
              // Between variants, which call theirs before they test the fader.
              if (self) self->FadeIn(std::move(callback));
            });
}
void FadeManager::FadeCompleteWithEventAfter(float time, Channel eventAfterTransition) {
  FadeCompleteWithEventAfter(time, Raiser(eventAfterTransition));
}
void FadeManager::FadeCompleteWithEventAfter(float time, Callback callbackAfterTransition) {
  // With a time of 1 the callback runs after about 2 seconds, one for each half.
  StartFade(FadeOutValue, time,
            [self = Ref<FadeManager>(this), time, callback = std::move(callbackAfterTransition)]() mutable {
              if (self) self->FadeIn(time, std::move(callback));
            });
}

void FadeManager::Reflect(engine::TypeBuilder<FadeManager>& type) {
  using engine::Overload;
  // The overloads registered here take nothing, a duration or a channel. Those with a Callback or
  // with several arguments are left to code.
  type.Field("fadeImage", &FadeManager::fadeImage)
      .Field("startFaded", &FadeManager::startFaded)
      .Field("fadeDuration", &FadeManager::fadeDuration)
      .Field("fadeEaseType", &FadeManager::fadeEaseType)
      .Operation("FadeOut", Overload<>(&FadeManager::FadeOut))
      .Operation("FadeOut", Overload<float>(&FadeManager::FadeOut))
      .Operation("FadeOut", Overload<Channel>(&FadeManager::FadeOut))
      .Operation("FadeIn", Overload<>(&FadeManager::FadeIn))
      .Operation("FadeIn", Overload<float>(&FadeManager::FadeIn))
      .Operation("FadeIn", Overload<Channel>(&FadeManager::FadeIn))
      .Operation("FadeComplete", Overload<>(&FadeManager::FadeComplete))
      .Operation("FadeComplete", Overload<float>(&FadeManager::FadeComplete))
      .Operation("FadeCompleteWithEventBetween", Overload<Channel>(&FadeManager::FadeCompleteWithEventBetween))
      .Operation("FadeCompleteWithEventAfter", Overload<Channel>(&FadeManager::FadeCompleteWithEventAfter));
}

ENGINE_REGISTER(FadeManager, engine::Component)
