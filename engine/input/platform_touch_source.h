// PlatformTouchSource: the window layer hands the platform's touch events over as they
// arrive (already turned into pixels from the bottom-left corner); the next frame sees them.
#pragma once

#include "engine/input/touch_source.h"

namespace engine {

class PlatformTouchSource final : public QueuedTouchSource {
 public:
  void FingerDown(int fingerId, Vec2 position) { Push({TouchEventKind::Down, fingerId, position}); }
  void FingerMotion(int fingerId, Vec2 position) { Push({TouchEventKind::Move, fingerId, position}); }
  void FingerUp(int fingerId, Vec2 position) { Push({TouchEventKind::Up, fingerId, position}); }
  void FingerCancel(int fingerId) { Push({TouchEventKind::Cancel, fingerId, {}}); }
};

}  // namespace engine
