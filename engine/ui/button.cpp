/*
 * Runs a button's press cycle and shows its state on an image. Press sets held_, and EndPress,
 * reached through Release or Cancel, acts only while held_ is set, so each release belongs to an
 * earlier press. State changes go through ApplyState before listeners are called, so a listener
 * sees the new state and look.
 */
#include "engine/ui/button.h"

#include "engine/scene/type_builder.h"
#include "engine/ui/image.h"

namespace engine {

void Button::Awake() {
  if (targetGraphic.IsUnset()) targetGraphic = GetComponent<Image>();
}

void Button::OnEnable() {
  state_ = interactable ? SelectionState::Normal : SelectionState::Disabled;
  ApplyState();
}

// Leaves held_ alone, so a press under way still ends with a release call. Turned off and on again
// during a press, the button shows Normal, yet a release over it still clicks.
void Button::SetInteractable(bool value) {
  interactable = value;
  if (!value) {
    state_ = SelectionState::Disabled;
  } else if (state_ == SelectionState::Disabled) {
    state_ = SelectionState::Normal;
  }
  ApplyState();
}

void Button::Press() {
  if (!interactable || !IsActiveAndEnabled()) return;
  held_ = true;
  state_ = SelectionState::Pressed;
  ApplyState();
  pressed_.Call();
}

void Button::EndPress(bool over) {
  if (!held_) return;
  // Cleared before the listeners run, so a Release or Cancel made from one of them does nothing.
  held_ = false;
  state_ = !interactable ? SelectionState::Disabled : over ? SelectionState::Selected : SelectionState::Normal;
  ApplyState();
  released_.Call();
  // interactable is read again here, so a release listener that turns the button off also stops
  // the click.
  if (over && interactable) clicked_.Call();
}

void Button::Release() { EndPress(true); }
void Button::Cancel() { EndPress(false); }

void Button::Click() {
  Press();
  Release();
}

void Button::ApplyState() {
  Image* image = targetGraphic.Get();
  if (!image) return;
  switch (transition) {
    case ButtonTransition::None: break;
    case ButtonTransition::ColorTint: {
      // Indexed by SelectionState, so both arrays must keep the enum's order and length: Pressed
      // is 2 and picks pressedColor.
      const Rgba tints[] = {normalColor, highlightedColor, pressedColor, selectedColor, disabledColor};
      image->SetTint(tints[static_cast<int>(state_)]);
      break;
    }
    case ButtonTransition::SpriteSwap: {
      const Ref<Sprite> sprites[] = {nullptr, spriteState.highlightedSprite, spriteState.pressedSprite,
                                     spriteState.selectedSprite, spriteState.disabledSprite};
      image->SetOverrideSprite(sprites[static_cast<int>(state_)]);
      break;
    }
  }
}

void SpriteState::Reflect(TypeBuilder<SpriteState>& type) {
  type.Field("highlightedSprite", &SpriteState::highlightedSprite)
      .Field("pressedSprite", &SpriteState::pressedSprite)
      .Field("selectedSprite", &SpriteState::selectedSprite)
      .Field("disabledSprite", &SpriteState::disabledSprite);
}

// The field names are the keys used in saved data, so renaming one makes existing files report an
// unknown field.
void Button::Reflect(TypeBuilder<Button>& type) {
  type.Field("interactable", &Button::interactable)
      .Field("transition", &Button::transition)
      .Field("targetGraphic", &Button::targetGraphic)
      .Field("spriteState", &Button::spriteState)
      .Field("normalColor", &Button::normalColor)
      .Field("highlightedColor", &Button::highlightedColor)
      .Field("pressedColor", &Button::pressedColor)
      .Field("selectedColor", &Button::selectedColor)
      .Field("disabledColor", &Button::disabledColor)
      .Operation("SetInteractable", &Button::SetInteractable)
      .Operation("Press", &Button::Press)
      .Operation("Release", &Button::Release)
      .Operation("Cancel", &Button::Cancel)
      .Operation("Click", &Button::Click);
}

namespace {
[[maybe_unused]] const bool registered =
    RegisterEnum<ButtonTransition>("ButtonTransition", {{"None", ButtonTransition::None},
                                                        {"ColorTint", ButtonTransition::ColorTint},
                                                        {"SpriteSwap", ButtonTransition::SpriteSwap}});
}  // namespace

}  // namespace engine

ENGINE_REGISTER_AS(engine::SpriteState, void, "SpriteState")
ENGINE_REGISTER_AS(engine::Button, engine::Component, "Button")
