#include "game/runner/game_manager.h"

#include "engine/data/type_builder.h"
#include "engine/input/touch_input.h"
#include "engine/scene/services.h"

void GameManager::Awake() {
  if (auto* input = GetServices().Find<engine::TouchInput>()) input->SetMultiTouchEnabled(false);
}

void GameManager::Reflect(engine::TypeBuilder<GameManager>& type) {
  type.Operation("OnLevelLoaded", &GameManager::OnLevelLoaded);
}

ENGINE_REGISTER(GameManager, BaseGameManager)
