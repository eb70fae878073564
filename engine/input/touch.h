// One finger on the screen as the game sees it in a frame. Positions are in pixels from the
// bottom-left corner of the screen, y up.
#pragma once

#include "engine/core/vec2.h"

namespace engine {

enum class TouchPhase {
  Began,       // the finger went down in this frame
  Moved,       // it moved since the last frame
  Stationary,  // it stayed where it was
  Ended,       // it was lifted; the touch is gone in the next frame
  Cancelled,   // the platform took it away (a call, a system gesture); gone in the next frame
};

struct Touch {
  int fingerId = 0;
  Vec2 position;
  Vec2 deltaPosition;  // movement since the last frame, in pixels
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
