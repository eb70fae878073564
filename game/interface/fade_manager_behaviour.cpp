#include "game/interface/fade_manager_behaviour.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/scene/type_builder.h"
#include "engine/time/game_clock.h"

namespace Verdane::Managers {

void FadeManagerBehaviour::Awake() {
  // Inactive ones too: the cover of a fader that starts clear may be stored hidden.
  image = GetComponentInChildren<engine::Image>(true);
  if (engine::Image* i = image.Get()) i->material = fadeMaterial;
  if (startFaded && startFaded->GetValue()) {
    SetProgress(1.0f);
    SetCoverActive(true);
  } else {
    SetCoverActive(false);
  }
}

void FadeManagerBehaviour::StartFadeIn(engine::Ref<EventChannel<>> onComplete) {
  fadeCompleted = onComplete;
  StartFade(true);
}

void FadeManagerBehaviour::StartFadeOut(engine::Ref<EventChannel<>> onComplete) {
  fadeCompleted = onComplete;
  StartFade(false);
  raiseAtFadeOutEnd_ = true;
}

void FadeManagerBehaviour::StartFade(bool fadeIn) {
  raiseAtFadeOutEnd_ = false;
  if (fadeIn && startFaded && startFaded->GetValue()) {
    // Already covered: nothing to animate, only the announcement, one frame later as a fade
    // would give it.
    startFaded->SetValue(false);
    StartRoutine(RaiseFadeCompletedNextFrame());
    return;
  }
  this->fadeIn = fadeIn;
  SetEnabled(true);
  SetCoverActive(true);
  time = 0.0f;
}

void FadeManagerBehaviour::Update() {
  const float end = transition.LastKeyTime();
  const float speed = timeScale ? timeScale->GetValue() : 1.0f;
  // A stopped game clock holds the fade where it is, also at its very start. A fader whose
  // own clock cannot run would never finish, so it lands on its end at once instead.
  time = speed > 0.0f ? std::min(time + Time().DeltaTime() * speed, end) : end;
  const float b = transition.Evaluate(time);
  SetProgress(fadeIn ? b : 1.0f - b);
  if (time < end) return;
  SetEnabled(false);
  if (fadeIn) {
    RaiseFadeCompleted();
    return;
  }
  SetCoverActive(false);
  if (raiseAtFadeOutEnd_) RaiseFadeCompleted();
}

void FadeManagerBehaviour::OnDestroy() { SetProgress(0.0f); }

engine::Routine FadeManagerBehaviour::RaiseFadeCompletedNextFrame() {
  co_await engine::Seconds(0.0f);
  RaiseFadeCompleted();
}

void FadeManagerBehaviour::SetProgress(float value) {
  if (engine::Material* m = fadeMaterial.Get()) m->SetFloat(PROGRESS_PROPERTY, value);
}

void FadeManagerBehaviour::SetCoverActive(bool active) {
  if (engine::Image* i = image.Get()) i->GetGameObject().SetActive(active);
}

void FadeManagerBehaviour::RaiseFadeCompleted() {
  RaiseIfAssigned(fadeCompleted);
}

void FadeManagerBehaviour::Reflect(engine::TypeBuilder<FadeManagerBehaviour>& type) {
  type.Field("fadeMaterial", &FadeManagerBehaviour::fadeMaterial)
      .Field("transition", &FadeManagerBehaviour::transition)
      .Field("timeScale", &FadeManagerBehaviour::timeScale)
      .Field("fadeCompleted", &FadeManagerBehaviour::fadeCompleted)
      .Field("startFaded", &FadeManagerBehaviour::startFaded)
      .Operation("StartFadeIn", &FadeManagerBehaviour::StartFadeIn)
      .Operation("StartFadeOut", &FadeManagerBehaviour::StartFadeOut)
      .Operation("StartFade", &FadeManagerBehaviour::StartFade);
}

}  // namespace Verdane::Managers

ENGINE_REGISTER_AS(Verdane::Managers::FadeManagerBehaviour, engine::Component, "FadeManagerBehaviour")
