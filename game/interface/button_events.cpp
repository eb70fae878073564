/*
 * Forwards a button's three signals to designer events, adding its listeners on enable and
 * removing them by id on disable.
 */
#include "game/interface/button_events.h"

#include "engine/scene/type_builder.h"
#include "game/shared/designer_event_type.h"

void ButtonEvents::OnEnable() {
  engine::Button* b = button ? button.Get() : GetComponent<engine::Button>();
  if (!b) return;
  // The button listened to is kept apart from the assigned field, so OnDisable removes the ids
  // from the right button even if the field has changed meanwhile.
  listening_ = b;
  clickId_ = b->AddClickListener([this] { onClick.Invoke(); });
  pressId_ = b->AddPressListener([this] { onPress.Invoke(); });
  releaseId_ = b->AddReleaseListener([this] { onRelease.Invoke(); });
}

void ButtonEvents::OnDisable() {
  if (engine::Button* b = listening_.Get()) {
    b->RemoveClickListener(clickId_);
    b->RemovePressListener(pressId_);
    b->RemoveReleaseListener(releaseId_);
  }
  listening_.Reset();
}

void ButtonEvents::Reflect(engine::TypeBuilder<ButtonEvents>& type) {
  type.Field("button", &ButtonEvents::button)
      .Field("onClick", &ButtonEvents::onClick)
      .Field("onPress", &ButtonEvents::onPress)
      .Field("onRelease", &ButtonEvents::onRelease);
}

ENGINE_REGISTER(ButtonEvents, engine::Component)
