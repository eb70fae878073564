// What every way of running the game sets up alike, with a display or without and on any
// platform: the session's settings from the command line, the report of its boot, and the
// frame of the modes off the clock.
#pragma once

#include <filesystem>

#include "app/stylerun/game_session.h"
#include "app/stylerun/options.h"

namespace app {

class ScratchFolder;

// The step of the modes that do not follow the wall clock (the bot, the screenshot): one
// frame at 60 a second.
constexpr float FIXED_FRAME_TIME = 1.0f / 60.0f;

// With a `scratch` folder, the preferences (unless the command line names a file) and the
// analytics log go there, out of the player's own files.
SessionSettings SettingsFrom(const Options& options, const std::filesystem::path& program,
                             const ScratchFolder* scratch);

// Prints every problem the session met while booting, one a line on stderr; true when it
// booted all the same.
bool ReportBoot(const GameSession& session);

}  // namespace app
