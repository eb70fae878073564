// PauseBehaviour: stops and restarts the game clock. Everything that counts game time
// (routines' waits, tweens, fades, panel delays, the tutorial timer) holds while it is
// stopped; sound and real-time waits go on.
#pragma once

#include "engine/scene/component.h"

class PauseBehaviour : public engine::Component {
 public:
  // Time scale 0 when paused, else 1; the clock applies it from the next frame.
  void SetPauseState(bool isPaused);

  static void Reflect(engine::TypeBuilder<PauseBehaviour>& type);
};
