// The playtest: every chosen level of the data folder's level set played many times by the
// autoplay bot at each skill profile, in parallel worker processes, and summed up. The
// stylerun-data command, the tests and the bench all start it here.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/stylerun_data/playtest_summary.h"

namespace playtest {

struct Settings {
  std::filesystem::path dataDir;
  int runs = 50;            // per level and profile
  uint64_t seed = 1;
  std::vector<int> levels;  // level numbers, 1-based; empty: the whole set
  int workers = 1;          // runs played at once
  std::FILE* progress = nullptr;  // where the progress bar goes; null: nowhere
};

// The level set the game plays ("levels/levelSet"), as level numbers and asset paths; false,
// saying why in `error`, when the folder has none.
bool ReadLevelSet(const std::filesystem::path& dataDir, std::vector<std::pair<int, std::string>>& levels,
                  std::string& error);

// Plays the chosen levels of `levelSet`. Every run's scratch files go in `scratchDir`.
Summary Play(const Settings& settings, const std::vector<std::pair<int, std::string>>& levelSet,
             const std::filesystem::path& scratchDir);

}  // namespace playtest
