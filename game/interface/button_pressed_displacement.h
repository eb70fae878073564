// ButtonPressedDisplacement: moves a button's caption down (and optionally sideways) while
// the button is held. Down and Up are bound to the button's press and release as data.
#pragma once

#include "engine/core/vec3.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"

namespace Verdane {

class ButtonPressedDisplacement : public engine::Component {
 public:
  int offsetX = 0;  // rightward, in the rectangle's local units
  int offsetY = 4;  // downward
  engine::Ref<engine::RectTransform> textRect;

  // Both move from the resting position, so two Downs displace once. A button that is not
  // interactable ignores them.
  void Down();
  void Up();

  void Start() override;

  static void Reflect(engine::TypeBuilder<ButtonPressedDisplacement>& type);

 private:
  bool Interactable() const { return button && button->IsInteractable(); }
  void MoveCaption(engine::Vec3 position);

  engine::Vec3 pos;
  engine::Ref<engine::Button> button;
};

}  // namespace Verdane
