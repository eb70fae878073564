// FrameRateCounter: measures real frame times over windows of `sampleDuration` seconds and
// writes the best, average and worst of each window into a label, as frames per second or
// as milliseconds per frame. The game shows one in its debug view.
#pragma once

#include <limits>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/text.h"

namespace Verdane::Utility {

class FrameRateCounter : public engine::Component {
 public:
  enum class DisplayMode { FPS = 0, MS = 1 };

  engine::Ref<engine::Text> display;
  DisplayMode displayMode = DisplayMode::FPS;
  float sampleDuration = 1.0f;  // seconds, 0.1 to 2
  int frames = 0;
  float duration = 0.0f;  // real seconds in the current window
  float bestDuration = std::numeric_limits<float>::max();
  float worstDuration = 0.0f;

  void Update() override;

  static void Reflect(engine::TypeBuilder<FrameRateCounter>& type);
};

}  // namespace Verdane::Utility
