// LevelLoaderAsync: replaces the level in the scene over a few frames: the old level's root
// goes at the end of the frame of the request, the new template is instantiated in the next
// frame, and the level-loaded channel comes one frame later, once the new level's
// components have started. It can hold a request until a separate signal (a fade that has
// covered the screen) asks for the load.
#pragma once

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "game/shared/event_channel.h"
#include "game/shared/shared_list.h"
#include "game/shared/shared_variable.h"

namespace Verdane::LevelManager {

class LevelLoaderAsync : public engine::Component {
 public:
  engine::Ref<SharedList<engine::Object>> levelSet;
  engine::Ref<EventChannel<>> onLevelLoaded;
  engine::Ref<SharedVariable<engine::Object>> currentLevelObject;
  bool waitSignalBeforeLoad = false;

  void StartLoadingLevel(int levelIndex);
  void LoadAfterSignal();

  static void Reflect(engine::TypeBuilder<LevelLoaderAsync>& type);

 private:
  engine::Routine LoadLevel(int levelIndex);

  int levelToLoad = 0;
};

}  // namespace Verdane::LevelManager
