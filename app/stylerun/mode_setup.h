// What the desktop's modes with a display set up alike: the session with its SDL window and
// GL renderer (with what session_setup.h has for every mode).
#pragma once

#include <memory>
#include <string>

#include "app/stylerun/game_session.h"
#include "app/stylerun/session_setup.h"
#include "engine/audio/audio_backend.h"
#include "engine/sdl/window.h"

namespace app {

// The session with its window and GL renderer. Declared in this order so that the session
// (and the renderer in it) goes first, while the window's context is still there.
struct DisplayedGame {
  std::unique_ptr<engine::Window> window;
  std::unique_ptr<GameSession> session;  // null when the display could not be opened
  std::string error;                     // why not: "cannot open a window: ..." or "cannot draw: ..."
};

// Opening the window and loading the session are the two long steps of a start and share
// nothing, so the session loads on a loader thread while this thread opens the window and
// makes the renderer; the renderer joins the session before its first frame. The session
// may still have failed to boot: see its Problems().
DisplayedGame StartWithDisplay(const engine::WindowSettings& window, const SessionSettings& settings,
                               std::unique_ptr<engine::AudioBackend> audio);

}  // namespace app
