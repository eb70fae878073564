/*
 * Each query looks up the touch input through the caller's services and has a neutral answer ready
 * when there is none: no touches, not over the interface, or the default screen size.
 */
#include "game/utility/input_helper.h"

#include "engine/input/touch_input.h"
#include "engine/scene/component.h"
#include "engine/scene/services.h"

const std::vector<engine::Touch>& InputHelper::GetTouches(const engine::Component& caller) {
  // The function returns a reference, so the empty list has to outlive the call.
  static const std::vector<engine::Touch> none;
  const auto* input = caller.GetServices().Find<engine::TouchInput>();
  return input ? input->Touches() : none;
}

bool InputHelper::IsPointerOverInterface(const engine::Component& caller, engine::Vec2 screenPosition) {
  const auto* input = caller.GetServices().Find<engine::TouchInput>();
  return input && input->IsPointerOverInterface(screenPosition);
}

engine::Vec2 InputHelper::ScreenSize(const engine::Component& caller) {
  const auto* input = caller.GetServices().Find<engine::TouchInput>();
  if (!input) {
    return {static_cast<float>(engine::TouchInput::DEFAULT_SCREEN_WIDTH),
            static_cast<float>(engine::TouchInput::DEFAULT_SCREEN_HEIGHT)};
  }
  return {static_cast<float>(input->ScreenWidth()), static_cast<float>(input->ScreenHeight())};
}
