/*
 * Replaces the current level through LoadLevel, a routine that spreads the work over frames.
 * StartLoadingLevel runs it at once or, when a signal is awaited, only stores the index for
 * LoadAfterSignal. The shared variable currentLevelObject links one load to the next: each load
 * stores its new instance there, and the following load destroys what it finds there.
 * PlayableLevel guards both ends of the wait and logs why a level is refused.
 */
#include "game/levels/level_loader_async.h"

#include <string>

#include "engine/core/log.h"
#include "engine/data/template.h"
#include "engine/scene/scene.h"
#include "engine/scene/type_builder.h"

namespace Verdane::LevelManager {

namespace {

// The template at `index`, or nullptr with the reason logged: a level that cannot be built
// leaves the current level in place rather than an empty scene.
engine::Template* PlayableLevel(const SharedList<engine::Object>* set, int index) {
  // A missing set counts as empty, so the range test refuses every index and the set is not
  // dereferenced below.
  int count = set ? set->Count() : 0;
  if (index < 0 || index >= count) {
    engine::Log::Error("LevelLoaderAsync: no level at index " + std::to_string(index) + "; the level set has " +
                       std::to_string(count) + (count == 1 ? " level" : " levels"));
    return nullptr;
  }
  // The cast gives null for an empty entry as well as for an object of another type, so both end
  // in the error below.
  auto* level = dynamic_cast<engine::Template*>((*set)[index].Get());
  if (!level) {
    engine::Log::Error("LevelLoaderAsync: entry " + std::to_string(index) + " of the level set is not a template");
    return nullptr;
  }
  if (!level->IsValid()) {
    engine::Log::Error("LevelLoaderAsync: refusing the broken level \"" + level->Path() + "\"");
    for (const engine::DataError& e : level->Errors()) engine::Log::Error(e.Format());
    return nullptr;
  }
  return level;
}

}  // namespace

void LevelLoaderAsync::StartLoadingLevel(int levelIndex) {
  if (waitSignalBeforeLoad) {
    // A later request replaces a waiting one: after requests for 4 and then 5, the signal loads 5.
    levelToLoad = levelIndex;
    return;
  }
  StartRoutine(LoadLevel(levelIndex));
}

// The stored index is kept after the load, so a further signal without a new request loads the
// same level again.
void LevelLoaderAsync::LoadAfterSignal() { StartRoutine(LoadLevel(levelToLoad)); }

engine::Routine LevelLoaderAsync::LoadLevel(int levelIndex) {
  engine::Template* level = PlayableLevel(levelSet.Get(), levelIndex);
  if (!level) co_return;
  if (SharedVariable<engine::Object>* current = currentLevelObject.Get()) {
    if (engine::Object* previous = current->GetValue().Get()) {
      GetScene().Destroy(*previous);
      // The wait is taken only when there was a level to destroy; a first load instantiates
      // without it.
      co_await engine::NextFrame();
    }
  }
  // The set may have been edited meanwhile; look the level up again.
  level = PlayableLevel(levelSet.Get(), levelIndex);
  if (!level) co_return;
  engine::GameObject& instance = level->Instantiate(GetScene());
  // Stored before the channel is raised, so listeners of onLevelLoaded can already read the new
  // instance.
  if (SharedVariable<engine::Object>* current = currentLevelObject.Get()) current->SetValue(&instance);
  co_await engine::NextFrame();
  RaiseIfAssigned(onLevelLoaded);
}

void LevelLoaderAsync::Reflect(engine::TypeBuilder<LevelLoaderAsync>& type) {
  type.Field("levelSet", &LevelLoaderAsync::levelSet)
      .Field("onLevelLoaded", &LevelLoaderAsync::onLevelLoaded)
      .Field("currentLevelObject", &LevelLoaderAsync::currentLevelObject)
      .Field("waitSignalBeforeLoad", &LevelLoaderAsync::waitSignalBeforeLoad)
      .Operation("StartLoadingLevel", &LevelLoaderAsync::StartLoadingLevel)
      .Operation("LoadAfterSignal", &LevelLoaderAsync::LoadAfterSignal);
}

}  // namespace Verdane::LevelManager

ENGINE_REGISTER_AS(Verdane::LevelManager::LevelLoaderAsync, engine::Component, "LevelLoaderAsync")
