/*
 * Turns pointer reports into touch events by comparing each report with the one before.
 */
#include "engine/input/mouse_touch_source.h"

namespace engine {

void MouseTouchSource::Update(Vec2 position, bool leftButtonHeld) {
  if (leftButtonHeld && !held_) {
    // A press that also moved needs no Move, since Down carries the position.
    Push({TouchEventKind::Down, MOUSE_FINGER_ID, position});
  } else if (leftButtonHeld && position != position_) {
    Push({TouchEventKind::Move, MOUSE_FINGER_ID, position});
  } else if (!leftButtonHeld && held_) {
    Push({TouchEventKind::Up, MOUSE_FINGER_ID, position});
  }
  held_ = leftButtonHeld;
  position_ = position;
}

}  // namespace engine
