// BaseGameManager: turns the level's life into four channels (gameplay start, win, fail,
// retry), each raised when the matching operation is called. Which channels call the
// operations, and who answers the four channels, is level data.
#pragma once

#include "engine/scene/component.h"
#include "game/shared/event_channel.h"

class BaseGameManager : public engine::Component {
 public:
  virtual void StartGameplay();
  virtual void LevelWin();
  virtual void LevelFail();
  virtual void LevelRetry();

  static void Reflect(engine::TypeBuilder<BaseGameManager>& type);

 protected:
  BaseGameManager() = default;  // abstract: levels carry a GameManager

  engine::Ref<EventChannel<>> OnGameplayStart;
  engine::Ref<EventChannel<>> OnLevelWin;
  engine::Ref<EventChannel<>> OnLevelFail;
  engine::Ref<EventChannel<>> OnLevelRetry;
  // Held for the level's wiring; nothing here raises them.
  engine::Ref<EventChannel<>> RequestNextLevel;
  engine::Ref<EventChannel<>> RequestReloadLevel;
};
