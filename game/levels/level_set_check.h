// The checks of what the level loop can play: every level manager's level set has at least
// one entry, each entry is a level template, and each skippable index names one of them.
// `stylerun-data validate` and the game's start run the same checks, so what the tool
// refuses the game refuses with the same message.
#pragma once

#include <vector>

#include "engine/data/data_error.h"

namespace engine {
class AssetDatabase;
}

namespace Verdane::LevelManager {

// The problems of the lists the level managers of the loaded templates name, each located
// in the list's own file.
std::vector<engine::DataError> CheckLevelSets(const engine::AssetDatabase& db);

}  // namespace Verdane::LevelManager
