// Where the game keeps what it writes about the player (preferences, the analytics log):
// $XDG_DATA_HOME/stylerun, or ~/.local/share/stylerun when that is not set.
#pragma once

#include <filesystem>

namespace engine {

std::filesystem::path UserDataFolder();

}  // namespace engine
