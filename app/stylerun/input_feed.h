// InputFeed: hands one pump of a window's events (the desktop's SDL window, the page's canvas)
// to the touch layer and the interface layer: the mouse as the desktop's finger, the touches
// as themselves, and presses on the interface at once, told to a recording when there is one.
#pragma once

#include "engine/core/vec2.h"
#include "engine/input/window_events.h"

namespace engine {
class InterfaceSystem;
class MouseTouchSource;
class PlatformTouchSource;
class Services;
class TouchInput;
}  // namespace engine

namespace app {

class RunRecorder;

class InputFeed {
 public:
  // Adds its mouse and touch sources to the session's touch input.
  InputFeed(engine::Services& services, RunRecorder* recorder);

  void Feed(const engine::WindowEvents& events);

 private:
  // Presses on the interface act at once, outside the touch layer: a recording keeps them.
  void PointerDown(engine::Vec2 position);
  void PointerUp(engine::Vec2 position);

  RunRecorder* recorder_;
  engine::TouchInput& input_;
  engine::InterfaceSystem& ui_;
  engine::MouseTouchSource& mouse_;
  engine::PlatformTouchSource& fingers_;
};

}  // namespace app
