// LevelSaveManager: keeps the player's place in the level sequence across runs, in three
// integer preferences: the index of the level template to play, the player's level number,
// and a flag that every template has been played. It turns a requested index into the one
// actually played (wrapped at the number of templates, skipping the skippable ones once
// every template has been played), saves it and announces it.
#pragma once

#include <string>

#include "engine/scene/component.h"
#include "game/shared/event_channel.h"
#include "game/shared/shared_list.h"
#include "game/shared/shared_variable.h"

namespace engine {
class Preferences;
}

namespace Verdane::LevelManager {

class LevelSaveManager : public engine::Component {
 public:
  static constexpr const char* IsEveryLevelPlayedSaveKey = "IsEveryLevelPlayed";

  engine::Ref<SharedList<engine::Object>> levelSet;
  engine::Ref<EventChannel<int>> dataLoaded;
  engine::Ref<SharedVariable<int>> currentLevel;
  engine::Ref<SharedVariable<int>> levelsPlayed;
  std::string saveKey = "LevelIndex";

  engine::Ref<SharedList<int>> SkippableLevelIndexes() const { return skippableLevelIndexes_; }
  void SetSkippableLevelIndexes(engine::Ref<SharedList<int>> list) { skippableLevelIndexes_ = list; }

  void LoadPlayerPref();
  void UpdatePlayerPref();
  void UpdatePlayerTotalLevel();

  static void Reflect(engine::TypeBuilder<LevelSaveManager>& type);

 private:
  int ApplySkipLevels(int level);
  engine::Preferences& Prefs() const;
  // Written over a kept string: the count is stored at every win, in the middle of play.
  const std::string& PlayedKey();

  engine::Ref<SharedList<int>> skippableLevelIndexes_;
  bool initialized = false;
  std::string playedKey_;
};

}  // namespace Verdane::LevelManager
