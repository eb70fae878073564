/*
 * Measures each touch against a starting point and raises a direction once the movement along one
 * axis is long enough. Update records the positions and calls DetectSwipe, which compares the two
 * distances, raises one direction and moves the starting point up to the finger.
 */
#include "game/utility/swipe_detector.h"

#include <cmath>

#include "engine/scene/type_builder.h"
#include "game/utility/input_helper.h"

namespace Verdane::Utility {

void SwipeDetector::Update() {
  for (const engine::Touch& touch : InputHelper::GetTouches(*this)) {
    if (touch.phase == engine::TouchPhase::Began) {
      // Both points start together, so distance left from an earlier touch cannot count towards
      // this one.
      fingerUpPos = touch.position;
      fingerDownPos = touch.position;
    }
    if (touch.phase == engine::TouchPhase::Moved && !detectSwipeAfterRelease) {
      fingerDownPos = touch.position;
      DetectSwipe();
    }
    if (touch.phase == engine::TouchPhase::Ended) {
      // When detection waits for release, this measures the whole touch from where it began;
      // otherwise it measures only what is left since the last swipe.
      fingerDownPos = touch.position;
      DetectSwipe();
    }
  }
}

void SwipeDetector::DetectSwipe() {
  float v = VerticalMoveValue();
  float h = HorizontalMoveValue();
  // Both comparisons are strict: a movement of exactly the threshold, or an equal one on both
  // axes, raises nothing and keeps the starting point, so the distance goes on adding up.
  if (v > SWIPE_THRESHOLD && v > h) {
    float dy = fingerDownPos.y - fingerUpPos.y;
    if (dy > 0) OnSwipeUp();
    if (dy < 0) OnSwipeDown();
    // With a threshold of 20, a move from (0, 0) to (5, 30) raises up and measures on from (5,
    // 30), so y must pass 50 for the next one.
    fingerUpPos = fingerDownPos;
  } else if (h > SWIPE_THRESHOLD && h > v) {
    float dx = fingerDownPos.x - fingerUpPos.x;
    if (dx > 0) OnSwipeRight();
    if (dx < 0) OnSwipeLeft();
    fingerUpPos = fingerDownPos;
  }
}

float SwipeDetector::VerticalMoveValue() const { return std::abs(fingerDownPos.y - fingerUpPos.y); }
float SwipeDetector::HorizontalMoveValue() const { return std::abs(fingerDownPos.x - fingerUpPos.x); }

void SwipeDetector::OnSwipeUp() { RaiseIfAssigned(onSwipe, engine::Vec2{0, 1}); }
void SwipeDetector::OnSwipeDown() { RaiseIfAssigned(onSwipe, engine::Vec2{0, -1}); }
void SwipeDetector::OnSwipeLeft() { RaiseIfAssigned(onSwipe, engine::Vec2{-1, 0}); }
void SwipeDetector::OnSwipeRight() { RaiseIfAssigned(onSwipe, engine::Vec2{1, 0}); }

void SwipeDetector::Reflect(engine::TypeBuilder<SwipeDetector>& type) {
  type.Field("detectSwipeAfterRelease", &SwipeDetector::detectSwipeAfterRelease)
      .Field("SWIPE_THRESHOLD", &SwipeDetector::SWIPE_THRESHOLD)
      .Field("onSwipe", &SwipeDetector::onSwipe)
      .Operation("DetectSwipe", &SwipeDetector::DetectSwipe)
      .Operation("VerticalMoveValue", &SwipeDetector::VerticalMoveValue)
      .Operation("HorizontalMoveValue", &SwipeDetector::HorizontalMoveValue)
      .Operation("OnSwipeUp", &SwipeDetector::OnSwipeUp)
      .Operation("OnSwipeDown", &SwipeDetector::OnSwipeDown)
      .Operation("OnSwipeLeft", &SwipeDetector::OnSwipeLeft)
      .Operation("OnSwipeRight", &SwipeDetector::OnSwipeRight);
}

}  // namespace Verdane::Utility

ENGINE_REGISTER_AS(Verdane::Utility::SwipeDetector, engine::Component, "SwipeDetector")
