/*
 * Turns the finger events of the sources into one Touch per tracked finger. BeginFrame ages the
 * touches in tracked_, collects new events, passes them to Apply in order and copies the result to
 * touches_. Only tracked_ carries touch state from frame to frame; the other two lists are
 * refilled each time.
 */
#include "engine/input/touch_input.h"

#include <algorithm>

namespace engine {

namespace {

bool IsOver(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Cancelled; }

}  // namespace

TouchInput::TouchInput() {
  tracked_.reserve(FINGER_ROOM);
  touches_.reserve(FINGER_ROOM);
  // A finger may go down, move and lift within one frame.
  events_.reserve(3 * FINGER_ROOM);
}

void TouchInput::SetScreenSize(int width, int height) {
  screenWidth_ = std::max(width, 1);
  screenHeight_ = std::max(height, 1);
}

// The pointer holds only until tracked_ gains or loses an entry.
TouchInput::Tracked* TouchInput::Find(int fingerId) {
  for (Tracked& t : tracked_) {
    if (t.touch.fingerId == fingerId) return &t;
  }
  return nullptr;
}

void TouchInput::BeginFrame() {
  // Ended touches had their frame; removing them before the events lets the same finger go down
  // again now.
  std::erase_if(tracked_, [](const Tracked& t) { return IsOver(t.touch.phase); });
  for (Tracked& t : tracked_) {
    t.touch.deltaPosition = Vec2{};
    // A held-back end shows here, and the flag stays set so Apply ignores later events for it.
    t.touch.phase = t.endNextFrame ? t.endPhase : TouchPhase::Stationary;
  }
  events_.clear();
  for (auto& source : sources_) source->TakeEvents(events_);
  for (const TouchEvent& event : events_) Apply(event);
  touches_.clear();
  for (const Tracked& t : tracked_) {
    touches_.push_back(t.touch);
    if (!multiTouch_) break;  // fingers that were down before the switch went off stay unseen
  }
}

void TouchInput::Apply(const TouchEvent& event) {
  Tracked* t = Find(event.fingerId);
  if (event.kind == TouchEventKind::Down) {
    if (t) return;  // already down: a repeated down changes nothing
    bool othersDown = std::any_of(tracked_.begin(), tracked_.end(),
                                  [](const Tracked& other) { return !IsOver(other.touch.phase) && !other.endNextFrame; });
    if (!multiTouch_ && othersDown) return;
    Tracked fresh;
    fresh.touch.fingerId = event.fingerId;
    fresh.touch.position = event.position;
    fresh.touch.phase = TouchPhase::Began;
    tracked_.push_back(fresh);
    return;
  }
  // Events of fingers that are not tracked (ignored ones, or after their end) change nothing.
  if (!t || IsOver(t->touch.phase) || t->endNextFrame) return;
  if (event.kind != TouchEventKind::Cancel) {
    // Several moves in a frame add up: 10 to 14 to 20 gives 4 + 6 = 10.
    t->touch.deltaPosition += event.position - t->touch.position;
    t->touch.position = event.position;
  }
  bool began = t->touch.phase == TouchPhase::Began;
  switch (event.kind) {
    case TouchEventKind::Move:
      if (!began && t->touch.deltaPosition != Vec2{}) t->touch.phase = TouchPhase::Moved;
      break;
    case TouchEventKind::Up:
    case TouchEventKind::Cancel: {
      TouchPhase end = event.kind == TouchEventKind::Up ? TouchPhase::Ended : TouchPhase::Cancelled;
      // Readers must see Began for one frame, so the end waits for the next BeginFrame.
      if (began) {
        t->endNextFrame = true;
        t->endPhase = end;
      } else {
        t->touch.phase = end;
      }
      break;
    }
    case TouchEventKind::Down: break;
  }
}

}  // namespace engine
