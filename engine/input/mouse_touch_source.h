// MouseTouchSource: the desktop's stand-in for a finger. While the left button is held the
// mouse is one touch (finger 0); the window layer reports the pointer whenever it changes.
#pragma once

#include "engine/input/touch_source.h"

namespace engine {

class MouseTouchSource final : public QueuedTouchSource {
 public:
  static constexpr int MOUSE_FINGER_ID = 0;

  // `position` in pixels from the bottom-left corner.
  void Update(Vec2 position, bool leftButtonHeld);

 private:
  Vec2 position_;
  bool held_ = false;
};

}  // namespace engine
