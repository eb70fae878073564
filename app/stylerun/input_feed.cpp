/*
 * Each call to Feed turns one batch of window events into touch-layer updates and interface
 * presses. Mouse state and finger events go to two sources that the constructor adds to the
 * session's touch input, which steering reads. Presses and releases also go through PointerDown
 * and PointerUp, which tell the recorder first, if there is one, and then the interface.
 */
#include "app/stylerun/input_feed.h"

#include "app/stylerun/run_recorder.h"
#include "engine/input/mouse_touch_source.h"
#include "engine/input/platform_touch_source.h"
#include "engine/input/touch_input.h"
#include "engine/scene/services.h"
#include "engine/ui/interface_system.h"

namespace app {

InputFeed::InputFeed(engine::Services& services, RunRecorder* recorder)
    : recorder_(recorder),
      input_(services.Get<engine::TouchInput>()),
      ui_(services.Get<engine::InterfaceSystem>()),
      mouse_(input_.AddSource<engine::MouseTouchSource>()),
      fingers_(input_.AddSource<engine::PlatformTouchSource>()) {}

void InputFeed::Feed(const engine::WindowEvents& events) {
  const engine::MouseState& m = events.mouse;
  // The mouse is the finger on a desktop: steering sees a held left button as a touch.
  mouse_.Update(m.position, m.leftDown && (m.inGameArea || !m.leftPressed));
  if (m.leftPressed && m.inGameArea) PointerDown(m.position);
  // Unlike the press, the release is not tied to the game area, so a press begun inside and let go
  // outside still ends.
  if (m.leftReleased) PointerUp(m.position);
  for (const engine::FingerEvent& f : events.fingers) {
    int id = static_cast<int>(f.fingerId);
    switch (f.phase) {
      case engine::FingerPhase::Down:
        fingers_.FingerDown(id, f.position);
        PointerDown(f.position);
        break;
      // A move reaches only the touch layer; the interface and the recording get just the ends of
      // a touch.
      case engine::FingerPhase::Move:
        fingers_.FingerMotion(id, f.position);
        break;
      case engine::FingerPhase::Up:
        fingers_.FingerUp(id, f.position);
        PointerUp(f.position);
        break;
      case engine::FingerPhase::Cancel:
        // Only the page's canvas reports this, and a recording is made on the desktop.
        fingers_.FingerCancel(id);
        ui_.PointerCancel();
        break;
    }
  }
}

void InputFeed::PointerDown(engine::Vec2 position) {
  if (recorder_) recorder_->PointerDown(position);
  ui_.PointerDown(position);
}

void InputFeed::PointerUp(engine::Vec2 position) {
  if (recorder_) recorder_->PointerUp(position);
  ui_.PointerUp(position);
}

}  // namespace app
