// LevelManagerDebugger: the level manager's root component. Before its first frame it hands
// the level set and the skippable list to the save manager and the loader below it,
// optionally forces a level for testing, and asks for the current level; afterwards it asks
// for the next level or the same one again.
#pragma once

#include "engine/scene/component.h"
#include "game/shared/event_channel.h"
#include "game/shared/shared_list.h"
#include "game/shared/value_ref.h"

namespace Verdane::LevelManager {

class LevelSaveManager;

class LevelManagerDebugger : public engine::Component {
 public:
  engine::Ref<SharedList<engine::Object>> levelSet;
  ValueRef<int> currentLevel;
  engine::Ref<EventChannel<int>> requestLevel;
  engine::Ref<EventChannel<>> unlockedNewLevel;
  engine::Ref<SharedList<int>> skippableLevelsIndex;
  bool forceLevel = false;
  int forceLevelIndex = 0;

  void Start() override;
  void NextLevelRaise();
  void ReloadLevelRaise();

  static void Reflect(engine::TypeBuilder<LevelManagerDebugger>& type);

 private:
  void Request(int index);

  engine::Ref<LevelSaveManager> saveManager;
};

}  // namespace Verdane::LevelManager
