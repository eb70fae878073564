// Where touches come from: a source hands over the finger events that happened since the
// last frame, in the order they happened. The scripted source (tests, the autoplay bot),
// the mouse source (desktop) and the platform source (real touch screens) are sources.
#pragma once

#include <vector>

#include "engine/core/vec2.h"

namespace engine {

enum class TouchEventKind { Down, Move, Up, Cancel };

struct TouchEvent {
  TouchEventKind kind;
  int fingerId;
  Vec2 position;  // pixels from the bottom-left corner; unused by Cancel
};

class TouchSource {
 public:
  virtual ~TouchSource() = default;
  // Appends the events for the frame that is starting.
  virtual void TakeEvents(std::vector<TouchEvent>& out) = 0;
};

// A source that collects events as they arrive and hands them all to the next frame.
class QueuedTouchSource : public TouchSource {
 public:
  void TakeEvents(std::vector<TouchEvent>& out) override {
    out.insert(out.end(), pending_.begin(), pending_.end());
    pending_.clear();
  }

 protected:
  void Push(TouchEvent event) { pending_.push_back(event); }

 private:
  std::vector<TouchEvent> pending_;
};

}  // namespace engine
