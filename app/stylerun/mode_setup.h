// What the game's modes set up alike from the command line: the session's settings and the
// renderer.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "app/stylerun/game_session.h"
#include "app/stylerun/options.h"
#include "engine/render/render_backend.h"

namespace app {

class ScratchFolder;

// With a `scratch` folder, the preferences (unless the command line names a file) and the
// analytics log go there, out of the player's own files.
SessionSettings SettingsFrom(const Options& options, const std::filesystem::path& program,
                             const ScratchFolder* scratch);

// The GL renderer, drawing with the fonts and looks of `dataDir`; null with `error` set.
std::unique_ptr<engine::RenderBackend> CreateRenderer(const std::filesystem::path& dataDir, std::string& error);

}  // namespace app
