// InputHelper: the touch source of the game: the list of every touch on the screen this
// frame, each with its movement since the last frame in pixels. On desktop the window layer
// turns a held left mouse button into the first touch. The list belongs to the caller's
// scene, so the helper takes the calling component.
#pragma once

#include <vector>

#include "engine/input/touch.h"

namespace engine {
class Component;
}

class InputHelper {
 public:
  // The frame's list, read in place: it stays as it is until the next frame begins.
  static const std::vector<engine::Touch>& GetTouches(const engine::Component& caller);
  // Whether a screen position is over an interface element (steering ignores such touches).
  static bool IsPointerOverInterface(const engine::Component& caller, engine::Vec2 screenPosition);
  // The screen's width and height in pixels.
  static engine::Vec2 ScreenSize(const engine::Component& caller);
};
