// ButtonEvents: the designer's wiring of a button, as data. It answers the button's click,
// press and release with designer-bound events while it is enabled; that is how the pause,
// toggle and reload buttons of a level reach their operations:
//
//   {"type": "ButtonEvents", "onClick": [{"object": ".", "component": "PauseMangerBehaviour",
//                                         "operation": "ClickedPauseButton"}]}
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/button.h"
#include "game/shared/designer_event.h"

class ButtonEvents : public engine::Component {
 public:
  engine::Ref<engine::Button> button;  // the one on this object when not assigned
  DesignerEvent<> onClick;
  DesignerEvent<> onPress;
  // Every release of a press, over the button or not.
  DesignerEvent<> onRelease;

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(engine::TypeBuilder<ButtonEvents>& type);

 private:
  engine::Ref<engine::Button> listening_;
  engine::Button::Listeners::Id clickId_ = 0;
  engine::Button::Listeners::Id pressId_ = 0;
  engine::Button::Listeners::Id releaseId_ = 0;
};
