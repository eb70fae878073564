/*
 * Turns multi-touch off on waking, provided a touch input service is found, and offers the
 * level-loaded handler as a named operation.
 */
#include "game/runner/game_manager.h"

#include "engine/input/touch_input.h"
#include "engine/scene/services.h"
#include "engine/scene/type_builder.h"

void GameManager::Awake() {
  if (auto* input = GetServices().Find<engine::TouchInput>()) input->SetMultiTouchEnabled(false);
}

void GameManager::Reflect(engine::TypeBuilder<GameManager>& type) {
  type.Operation("OnLevelLoaded", &GameManager::OnLevelLoaded);
}

ENGINE_REGISTER(GameManager, BaseGameManager)
