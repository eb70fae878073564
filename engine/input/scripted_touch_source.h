// ScriptedTouchSource: touches written ahead for tests and the autoplay bot. Events queued
// now play in the next frame; Wait() moves the rest of the script a frame later.
//
//   script.Down(0, {540, 300}).Wait().Move(0, {600, 300}).Wait().Up(0, {600, 300});
#pragma once

#include <cstddef>
#include <deque>

#include "engine/input/touch_source.h"

namespace engine {

class ScriptedTouchSource final : public TouchSource {
 public:
  ScriptedTouchSource& Down(int fingerId, Vec2 position) { return Add({TouchEventKind::Down, fingerId, position}); }
  ScriptedTouchSource& Move(int fingerId, Vec2 position) { return Add({TouchEventKind::Move, fingerId, position}); }
  ScriptedTouchSource& Up(int fingerId, Vec2 position) { return Add({TouchEventKind::Up, fingerId, position}); }
  ScriptedTouchSource& Cancel(int fingerId) { return Add({TouchEventKind::Cancel, fingerId, {}}); }
  ScriptedTouchSource& Wait(int frames = 1);
  // Down at `from`, a straight move over `frames` frames, and up at `to` one frame later.
  ScriptedTouchSource& Drag(int fingerId, Vec2 from, Vec2 to, int frames);

  // Nothing left to play.
  bool Done() const { return frames_.empty(); }

  void TakeEvents(std::vector<TouchEvent>& out) override;

 private:
  ScriptedTouchSource& Add(TouchEvent event);

  std::deque<std::vector<TouchEvent>> frames_;  // front: the next frame
  std::size_t writeFrame_ = 0;                   // where new events go, counted from the front
};

}  // namespace engine
