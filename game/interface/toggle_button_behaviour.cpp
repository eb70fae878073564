/*
 * Connects a button and an image to one shared bool. Toggle changes only the variable and
 * UpdateSprite only the picture, so after a toggle the old sprite stays until UpdateSprite is
 * called.
 */
#include "game/interface/toggle_button_behaviour.h"

#include "engine/scene/type_builder.h"

void ToggleButtonBehaviour::Start() {
  // Comes first because both updates work through the references it fills in.
  CacheComponenents();
  UpdateButton();
  UpdateSprite();
}

void ToggleButtonBehaviour::OnValidate() { CacheComponenents(); }

void ToggleButtonBehaviour::CacheComponenents() {
  if (!image) image = GetComponent<engine::Image>();
  if (!button) button = GetComponent<engine::Button>();
}

void ToggleButtonBehaviour::UpdateButton() {
  engine::Button* b = button.Get();
  // Without a pressed sprite the transition mode is left alone too, since a swap would have
  // nothing to show.
  if (!b || !pressedSprite) return;
  b->transition = engine::ButtonTransition::SpriteSwap;
  b->spriteState.pressedSprite = pressedSprite;
}

void ToggleButtonBehaviour::Toggle() {
  if (SharedVariable<bool>* v = toggleVariable.Get()) v->SetValue(!v->GetValue());
}

void ToggleButtonBehaviour::UpdateSprite() {
  const SharedVariable<bool>* v = toggleVariable.Get();
  engine::Image* i = image.Get();
  // Without a variable the image keeps its present sprite instead of falling back to the off one.
  if (!v || !i) return;
  i->SetSprite(v->GetValue() ? onSprite : offSprite);
}

void ToggleButtonBehaviour::Reflect(engine::TypeBuilder<ToggleButtonBehaviour>& type) {
  type.Field("onSprite", &ToggleButtonBehaviour::onSprite)
      .Field("offSprite", &ToggleButtonBehaviour::offSprite)
      .Field("pressedSprite", &ToggleButtonBehaviour::pressedSprite)
      .Field("toggleVariable", &ToggleButtonBehaviour::toggleVariable)
      .Field("image", &ToggleButtonBehaviour::image)
      .Field("button", &ToggleButtonBehaviour::button)
      .Operation("Toggle", &ToggleButtonBehaviour::Toggle)
      .Operation("UpdateSprite", &ToggleButtonBehaviour::UpdateSprite);
}

ENGINE_REGISTER(ToggleButtonBehaviour, engine::Component)
