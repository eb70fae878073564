// The ways the game runs: the bot playing, offscreen screenshots, and a window to play in.
// Each returns the process exit code.
#pragma once

#include <filesystem>

#include "app/stylerun/options.h"

namespace app {

int RunAutoplay(const Options& options, const std::filesystem::path& program);
int RunScreenshot(const Options& options, const std::filesystem::path& program);
int RunWindowed(const Options& options, const std::filesystem::path& program);
// Plays a replay file back (in a window to watch unless --headless); 0 when it matched.
int RunReplay(const Options& options, const std::filesystem::path& program);

}  // namespace app
