/*
 * Prepares the save manager and the loader at start, then turns progress into requests for a level
 * index. Start hands the lists down before it sends the first request, so that both helpers hold
 * them when the request is answered. After that the place in the sequence lives in currentLevel:
 * moving on adds one, reloading leaves it alone, and both send what it then holds.
 */
#include "game/levels/level_manager_debugger.h"

#include "engine/scene/game_object.h"
#include "engine/scene/type_builder.h"
#include "game/levels/level_loader_async.h"
#include "game/levels/level_save_manager.h"
#include "game/shared/value_ref_type.h"

namespace Verdane::LevelManager {

void LevelManagerDebugger::Start() {
  if (forceLevel) currentLevel.SetValue(forceLevelIndex);
  saveManager = GetComponentInChildren<LevelSaveManager>();
  if (LevelSaveManager* manager = saveManager.Get()) {
    manager->levelSet = levelSet;
    manager->SetSkippableLevelIndexes(skippableLevelsIndex);
  }
  // Both helpers need the same set: the save manager wraps an index by its count, and the loader
  // picks a template from it by index.
  if (auto* loader = GetComponentInChildren<LevelLoaderAsync>()) loader->levelSet = levelSet;
  Request(currentLevel.GetValue());
}

void LevelManagerDebugger::NextLevelRaise() {
  // The index is not wrapped here. With 5 levels, moving on from 4 asks for 5, which
  // LevelSaveManager wraps to 0; a value at or past the count is also how it learns that every
  // level was played.
  currentLevel.SetValue(currentLevel.GetValue() + 1);
  RaiseIfAssigned(unlockedNewLevel);
  // Read again after the channel, so a listener that changed currentLevel changes the request too.
  Request(currentLevel.GetValue());
}

void LevelManagerDebugger::ReloadLevelRaise() { Request(currentLevel.GetValue()); }

void LevelManagerDebugger::Request(int index) {
  RaiseIfAssigned(requestLevel, index);
}

void LevelManagerDebugger::Reflect(engine::TypeBuilder<LevelManagerDebugger>& type) {
  type.Field("levelSet", &LevelManagerDebugger::levelSet)
      .Field("currentLevel", &LevelManagerDebugger::currentLevel)
      .Field("requestLevel", &LevelManagerDebugger::requestLevel)
      .Field("unlockedNewLevel", &LevelManagerDebugger::unlockedNewLevel)
      .Field("skippableLevelsIndex", &LevelManagerDebugger::skippableLevelsIndex)
      .Field("forceLevel", &LevelManagerDebugger::forceLevel)
      .Field("forceLevelIndex", &LevelManagerDebugger::forceLevelIndex)
      .Operation("NextLevelRaise", &LevelManagerDebugger::NextLevelRaise)
      .Operation("ReloadLevelRaise", &LevelManagerDebugger::ReloadLevelRaise);
}

}  // namespace Verdane::LevelManager

ENGINE_REGISTER_AS(Verdane::LevelManager::LevelManagerDebugger, engine::Component, "LevelManagerDebugger")
