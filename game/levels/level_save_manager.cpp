#include "game/levels/level_save_manager.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/preferences.h"
#include "engine/scene/services.h"
#include "engine/scene/type_builder.h"

namespace Verdane::LevelManager {

engine::Preferences& LevelSaveManager::Prefs() const { return GetServices().Get<engine::Preferences>(); }

const std::string& LevelSaveManager::PlayedKey() {
  playedKey_.assign(saveKey);
  playedKey_ += "Played";
  return playedKey_;
}

void LevelSaveManager::LoadPlayerPref() {
  engine::Preferences& prefs = Prefs();
  int index = prefs.GetInt(saveKey, 0);
  currentLevel->SetValue(index);
  int number = prefs.GetInt(PlayedKey(), 0);
  if (number < 0) {
    engine::Log::Warning("LevelSaveManager: ignoring the stored level number " + std::to_string(number) + " under \"" +
                         PlayedKey() + "\": a level number is at least 1");
    number = 0;
  }
  // 0 counts as absent: a new player is at level 1, an index without a number gives the index.
  if (number == 0) number = std::max(index, 1);
  levelsPlayed->SetValue(number);
  initialized = true;
}

void LevelSaveManager::UpdatePlayerPref() {
  if (!initialized) LoadPlayerPref();
  int level = currentLevel->GetValue();
  int count = levelSet ? levelSet->Count() : 0;
  // A negative index (a bad stored value) is brought into range too, not kept negative.
  if (count > 0) level = ((level % count) + count) % count;
  level = ApplySkipLevels(level);
  Prefs().SetInt(saveKey, level);
  currentLevel->SetValue(level);
  RaiseIfAssigned(dataLoaded, currentLevel->GetValue());
}

int LevelSaveManager::ApplySkipLevels(int level) {
  const SharedList<int>* skip = skippableLevelIndexes_.Get();
  int count = levelSet ? levelSet->Count() : 0;
  if (count < 2 || !skip || skip->Count() == 0) return level;
  engine::Preferences& prefs = Prefs();
  if (prefs.GetInt(IsEveryLevelPlayedSaveKey, 0) != 1) {
    // Before wrapping, the variable still holds the requested index: equal to the count
    // right after the last template was won.
    if (currentLevel->GetValue() < count) return level;
    prefs.SetInt(IsEveryLevelPlayedSaveKey, 1);
  }
  // The smallest index at or after `level` that is not skippable, whatever the list's order;
  // past the last template, the first one that is not skippable, so the index always names
  // a template.
  auto skippable = [skip](int index) {
    return std::find(skip->Items().begin(), skip->Items().end(), index) != skip->Items().end();
  };
  while (level < count && skippable(level)) ++level;
  if (level < count) return level;
  for (int index = 0; index < count; ++index) {
    if (!skippable(index)) return index;
  }
  engine::Log::Warning("LevelSaveManager: every level is skippable; playing level 0");
  return 0;
}

void LevelSaveManager::UpdatePlayerTotalLevel() {
  // The count stops at the largest number it can hold rather than turn negative.
  int number = levelsPlayed->GetValue();
  if (number < std::numeric_limits<int>::max()) ++number;
  levelsPlayed->SetValue(number);
  Prefs().SetInt(PlayedKey(), levelsPlayed->GetValue());
}

void LevelSaveManager::Reflect(engine::TypeBuilder<LevelSaveManager>& type) {
  type.Field("levelSet", &LevelSaveManager::levelSet)
      .Field("dataLoaded", &LevelSaveManager::dataLoaded)
      .Field("currentLevel", &LevelSaveManager::currentLevel)
      .Field("levelsPlayed", &LevelSaveManager::levelsPlayed)
      .Field("saveKey", &LevelSaveManager::saveKey)
      .Operation("LoadPlayerPref", &LevelSaveManager::LoadPlayerPref)
      .Operation("UpdatePlayerPref", &LevelSaveManager::UpdatePlayerPref)
      .Operation("UpdatePlayerTotalLevel", &LevelSaveManager::UpdatePlayerTotalLevel);
}

}  // namespace Verdane::LevelManager

ENGINE_REGISTER_AS(Verdane::LevelManager::LevelSaveManager, engine::Component, "LevelSaveManager")
