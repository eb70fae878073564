#include "game/runner/game_manager.h"

#include "engine/data/type_builder.h"

void GameManager::Awake() {}

void GameManager::Reflect(engine::TypeBuilder<GameManager>& type) {
  type.Operation("OnLevelLoaded", &GameManager::OnLevelLoaded);
}

ENGINE_REGISTER(GameManager, BaseGameManager)
