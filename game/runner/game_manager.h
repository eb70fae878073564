// GameManager: the level's game manager. It switches multi-touch off (steering reads one
// finger) and starts gameplay when the level loader announces a level.
#pragma once

#include "game/runner/base_game_manager.h"

class GameManager : public BaseGameManager {
 public:
  void Awake() override;
  // The operation offered for the level loader's level-loaded channel.
  void OnLevelLoaded() { StartGameplay(); }

  static void Reflect(engine::TypeBuilder<GameManager>& type);
};
