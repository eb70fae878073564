// SwipeDetector: turns touches into swipes up, down, left and right, raised on a channel as a
// direction, (0, 1) for up. A swipe is a movement of more than SWIPE_THRESHOLD pixels along
// the axis that dominates; while the finger moves, each further threshold's worth along it is
// another swipe, unless detection waits for the finger to lift.
#pragma once

#include "engine/core/vec2.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/shared/event_channel.h"

namespace Verdane::Utility {

class SwipeDetector : public engine::Component {
 public:
  bool detectSwipeAfterRelease = false;
  float SWIPE_THRESHOLD = 20.0f;  // pixels
  engine::Ref<EventChannel<engine::Vec2>> onSwipe;

  void DetectSwipe();
  float VerticalMoveValue() const;
  float HorizontalMoveValue() const;
  void OnSwipeUp();
  void OnSwipeDown();
  void OnSwipeLeft();
  void OnSwipeRight();

  void Update() override;

  static void Reflect(engine::TypeBuilder<SwipeDetector>& type);

 private:
  engine::Vec2 fingerDownPos;  // the latest touch position considered
  engine::Vec2 fingerUpPos;    // where the swipe is measured from
};

}  // namespace Verdane::Utility
