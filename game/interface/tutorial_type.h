// TutorialType: one flip-book of the tutorial overlay: its sprites in order, how long each
// is shown (in frames of a 30-frames-per-second animation) and one line of text. The frame
// last handed out is kept here, so overlays showing the same type share it.
#pragma once

#include <string>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/scene/asset.h"
#include "engine/scene/ref.h"

namespace engine {
template <class T>
class TypeBuilder;
}

class TutorialType : public engine::Asset {
 public:
  static constexpr float FRAMES_PER_SECOND = 30.0f;

  std::vector<engine::Ref<engine::Sprite>> sprites;
  std::vector<float> times;  // per sprite, in animation frames: 15 is half a second
  int index = -1;            // the frame last handed out
  std::string text;

  // Moves on to the next frame (the first after the last) and hands out its sprite, its time
  // in seconds and the text. A frame without a time entry lasts no time.
  void GetSprite(engine::Ref<engine::Sprite>& sprite, float& time, std::string& description);
  // The next GetSprite hands out the first frame.
  void Reset() { index = -1; }

  static void Reflect(engine::TypeBuilder<TutorialType>& type);
};
