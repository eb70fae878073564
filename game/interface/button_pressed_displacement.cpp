/*
 * Remembers the caption's resting position once, at start, and places the caption relative to it
 * on press and back on it at release. Until Start has run there is no button reference, so Down
 * and Up do nothing and cannot use an unset position.
 */
#include "game/interface/button_pressed_displacement.h"

#include "engine/scene/transform.h"
#include "engine/scene/type_builder.h"

namespace Verdane {

void ButtonPressedDisplacement::Start() {
  button = GetComponent<engine::Button>();
  if (engine::RectTransform* rect = textRect.Get()) pos = rect->GetTransform().LocalPosition();
}

void ButtonPressedDisplacement::Down() {
  if (!Interactable()) return;
  // Local y grows upward, hence the minus: with the default offsets a caption resting at (10, 20)
  // moves to (10, 16).
  MoveCaption(pos + engine::Vec3(static_cast<float>(offsetX), -static_cast<float>(offsetY), 0.0f));
}

void ButtonPressedDisplacement::Up() {
  if (!Interactable()) return;
  MoveCaption(pos);
}

void ButtonPressedDisplacement::MoveCaption(engine::Vec3 position) {
  if (engine::RectTransform* rect = textRect.Get()) rect->GetTransform().SetLocalPosition(position);
}

void ButtonPressedDisplacement::Reflect(engine::TypeBuilder<ButtonPressedDisplacement>& type) {
  type.Field("offsetX", &ButtonPressedDisplacement::offsetX)
      .Field("offsetY", &ButtonPressedDisplacement::offsetY)
      .Field("textRect", &ButtonPressedDisplacement::textRect)
      .Operation("Down", &ButtonPressedDisplacement::Down)
      .Operation("Up", &ButtonPressedDisplacement::Up);
}

}  // namespace Verdane

ENGINE_REGISTER_AS(Verdane::ButtonPressedDisplacement, engine::Component, "ButtonPressedDisplacement")
