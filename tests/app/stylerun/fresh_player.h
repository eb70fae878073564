// The shipped game as a fresh player starts it: the repository's data folder, and the
// preferences and analytics log in a test's own folder.
#pragma once

#include "app/stylerun/game_session.h"
#include "support/temp_folder.h"

namespace test {

inline app::SessionSettings FreshPlayer(const TempFolder& folder, uint64_t seed = 1) {
  app::SessionSettings settings;
  settings.dataDir = STYLERUN_DATA_DIR;
  settings.preferencesFile = folder.Path() / "preferences.json";
  settings.analytics.eventLog = folder.Path() / "analytics.jsonl";
  settings.seed = seed;
  return settings;
}

}  // namespace test
