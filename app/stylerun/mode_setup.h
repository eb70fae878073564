// What the game's modes set up alike from the command line: the session's settings, the
// session with a display, the report of its boot, and the frame of the modes off the clock.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "app/stylerun/game_session.h"
#include "app/stylerun/options.h"
#include "engine/audio/audio_backend.h"
#include "engine/sdl/window.h"

namespace app {

class ScratchFolder;

// The step of the modes that do not follow the wall clock (the bot, the screenshot): one
// frame at 60 a second.
constexpr float FIXED_FRAME_TIME = 1.0f / 60.0f;

// With a `scratch` folder, the preferences (unless the command line names a file) and the
// analytics log go there, out of the player's own files.
SessionSettings SettingsFrom(const Options& options, const std::filesystem::path& program,
                             const ScratchFolder* scratch);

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

// Prints every problem the session met while booting, one a line on stderr; true when it
// booted all the same.
bool ReportBoot(const GameSession& session);

}  // namespace app
