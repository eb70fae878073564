/*
 * Builds a queue of event lists, one per frame, which TakeEvents plays back from the front.
 */
#include "engine/input/scripted_touch_source.h"

namespace engine {

ScriptedTouchSource& ScriptedTouchSource::Add(TouchEvent event) {
  if (frames_.size() <= writeFrame_) frames_.resize(writeFrame_ + 1);
  frames_[writeFrame_].push_back(event);
  return *this;
}

ScriptedTouchSource& ScriptedTouchSource::Wait(int frames) {
  if (frames <= 0) return *this;
  writeFrame_ += static_cast<std::size_t>(frames);
  // The frames waited through are kept, empty, so later events keep their distance.
  if (frames_.size() < writeFrame_) frames_.resize(writeFrame_);
  return *this;
}

ScriptedTouchSource& ScriptedTouchSource::Drag(int fingerId, Vec2 from, Vec2 to, int frames) {
  Down(fingerId, from);
  for (int i = 1; i <= frames; ++i) {
    // Over 4 frames from x 0 to 100 the moves land on 25, 50, 75 and 100; with 0 frames there are
    // none.
    Wait().Move(fingerId, Vec2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(frames)));
  }
  return Wait().Up(fingerId, to);
}

void ScriptedTouchSource::TakeEvents(std::vector<TouchEvent>& out) {
  if (frames_.empty()) return;
  out.insert(out.end(), frames_.front().begin(), frames_.front().end());
  frames_.pop_front();
  // The front frame is gone, so the index drops by one to keep naming the same frame.
  if (writeFrame_ > 0) --writeFrame_;
}

}  // namespace engine
