/*
 * Raises one channel for each of four operations, and skips a channel that is not assigned. It
 * keeps no state and enforces no order: a second win, or a fail after a win, is raised like the
 * first.
 */
#include "game/runner/base_game_manager.h"

#include "engine/scene/type_builder.h"

void BaseGameManager::StartGameplay() { RaiseIfAssigned(OnGameplayStart); }
void BaseGameManager::LevelWin() { RaiseIfAssigned(OnLevelWin); }
void BaseGameManager::LevelFail() { RaiseIfAssigned(OnLevelFail); }
void BaseGameManager::LevelRetry() { RaiseIfAssigned(OnLevelRetry); }

void BaseGameManager::Reflect(engine::TypeBuilder<BaseGameManager>& type) {
  // The channels are protected members, so registering them under these names is what opens them
  // to level data.
  type.Field("OnGameplayStart", &BaseGameManager::OnGameplayStart)
      .Field("OnLevelWin", &BaseGameManager::OnLevelWin)
      .Field("OnLevelFail", &BaseGameManager::OnLevelFail)
      .Field("OnLevelRetry", &BaseGameManager::OnLevelRetry)
      .Field("RequestNextLevel", &BaseGameManager::RequestNextLevel)
      .Field("RequestReloadLevel", &BaseGameManager::RequestReloadLevel)
      .Operation("StartGameplay", &BaseGameManager::StartGameplay)
      .Operation("LevelWin", &BaseGameManager::LevelWin)
      .Operation("LevelFail", &BaseGameManager::LevelFail)
      .Operation("LevelRetry", &BaseGameManager::LevelRetry);
}

ENGINE_REGISTER(BaseGameManager, engine::Component)
