/*
 * Update gathers frame times until the window is full, writes the three figures if there is a
 * label, and then clears the totals for the next window.
 */
#include "game/utility/frame_rate_counter.h"

#include "engine/scene/type_builder.h"
#include "engine/time/game_clock.h"

namespace Verdane::Utility {

void FrameRateCounter::Update() {
  // Unscaled time keeps the figures true while game time is slowed or stopped.
  float d = Time().UnscaledDeltaTime();
  frames += 1;
  duration += d;
  if (d < bestDuration) bestDuration = d;
  if (d > worstDuration) worstDuration = d;
  // The window closes on the first frame that reaches the limit, so it can run slightly over; the
  // average uses the time actually gathered.
  if (duration < sampleDuration) return;
  if (engine::Text* label = display.Get()) {
    if (displayMode == DisplayMode::FPS) {
      // The shortest frame gives the highest rate: 0.01 s reads as 100, and 50 frames in 1 s
      // average 50.
      label->SetFormat("FPS\n{0:0}\n{1:0}\n{2:0}", {1.0 / bestDuration, frames / static_cast<double>(duration),
                                                    1.0 / worstDuration});
    } else {
      label->SetFormat("MS\n{0:1}\n{1:1}\n{2:1}", {bestDuration * 1000.0, duration * 1000.0 / frames,
                                                   worstDuration * 1000.0});
    }
  }
  frames = 0;
  duration = 0.0f;
  // Starting from the largest float lets the next frame's time replace it.
  bestDuration = std::numeric_limits<float>::max();
  worstDuration = 0.0f;
}

namespace {
[[maybe_unused]] const bool registered = engine::RegisterEnum<FrameRateCounter::DisplayMode>(
    "DisplayMode", {{"FPS", FrameRateCounter::DisplayMode::FPS}, {"MS", FrameRateCounter::DisplayMode::MS}});
}  // namespace

void FrameRateCounter::Reflect(engine::TypeBuilder<FrameRateCounter>& type) {
  type.Field("display", &FrameRateCounter::display)
      .Field("displayMode", &FrameRateCounter::displayMode)
      .Field("sampleDuration", &FrameRateCounter::sampleDuration)
      .Field("frames", &FrameRateCounter::frames)
      .Field("duration", &FrameRateCounter::duration)
      .Field("bestDuration", &FrameRateCounter::bestDuration)
      .Field("worstDuration", &FrameRateCounter::worstDuration);
}

}  // namespace Verdane::Utility

ENGINE_REGISTER_AS(Verdane::Utility::FrameRateCounter, engine::Component, "FrameRateCounter")
