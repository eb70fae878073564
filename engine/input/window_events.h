// What a window (the desktop's SDL window, the page's canvas) reports from one pump of its
// events, as plain values the app hands to the input layer: whether to quit, whether the game
// area changed, the debug key, the mouse (the finger on a desktop) and the touches. Positions
// are game-area pixels from its bottom-left corner (see engine/render/letterbox.h); they may
// lie outside the area, over a bar.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/vec2.h"

namespace engine {

struct MouseState {
  Vec2 position;            // where the mouse was last seen
  bool inGameArea = false;  // inside the window and not over a bar
  bool leftDown = false;
  bool leftPressed = false;   // went down during this pump
  bool leftReleased = false;  // went up during this pump
};

// Cancel: the platform took the finger away (a browser's system gesture); SDL never reports it.
enum class FingerPhase { Down, Move, Up, Cancel };

struct FingerEvent {
  int64_t fingerId = 0;
  Vec2 position;
  FingerPhase phase = FingerPhase::Down;
};

struct WindowEvents {
  bool quitRequested = false;  // the window was closed or Escape pressed
  bool resized = false;        // the letterbox changed: update the screen size
  bool debugToggled = false;   // F3 was pressed: show or hide the game's debug view
  MouseState mouse;
  std::vector<FingerEvent> fingers;  // in the order they happened
};

}  // namespace engine
