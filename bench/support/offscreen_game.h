// Level 1 of the game's content, as the program starts it: the data folder loaded (while
// the window opens, with a display), the boot scene up, and frames run until the level
// loader says the level is in place, whose frame is the first picture of level 1. Drawn by
// the GL backend into an offscreen window (SDL's offscreen driver, as the headless game and
// CI draw), or by the null backend without one. Each game has its own scratch folder, made
// and removed in the process that plays it.
#pragma once

#include <memory>

#include "app/stylerun/game_session.h"
#include "app/stylerun/scratch_folder.h"
#include "engine/sdl/window.h"

namespace bench {

// Frames after which level 1's fade-in is over and its picture settles (3 s).
constexpr int SETTLING_FRAMES = 180;

struct OffscreenGame {
  app::ScratchFolder scratch;  // outlives the session that writes into it
  std::unique_ptr<engine::Window> window;
  std::unique_ptr<app::GameSession> session;

  // Without a size: headless. Throws std::runtime_error when the game does not start.
  explicit OffscreenGame(int width = 0, int height = 0);
  ~OffscreenGame();
  // One fixed-time step, waiting for its picture to be finished.
  void Frame();
};

}  // namespace bench
