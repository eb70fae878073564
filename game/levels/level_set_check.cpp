/*
 * Walks all loaded assets, finds the level managers inside valid templates and checks the level
 * set and skippable list each one names. Problems are collected rather than ending the walk, so
 * one run reports them together. Each problem carries the list's file, the place of the entry in
 * it and a message. CheckLevelSets picks the lists and keeps them from being checked twice; the
 * two helpers check the entries.
 */
#include "game/levels/level_set_check.h"

#include <set>
#include <string>

#include "engine/data/asset_database.h"
#include "engine/data/template.h"
#include "engine/scene/game_object.h"
#include "engine/types/type_info.h"
#include "game/levels/level_manager_debugger.h"

namespace Verdane::LevelManager {

namespace {

std::string FileOf(const engine::Asset& asset) { return asset.Path() + ".json"; }

// Counts from 0 like the list itself: the third entry is "/items/2".
std::string Item(int index) { return "/items/" + std::to_string(index); }

void CheckLevelSet(const SharedList<engine::Object>& levels, std::vector<engine::DataError>& problems) {
  if (levels.Count() == 0) {
    problems.push_back({FileOf(levels), "/items", "the level set is empty; the game needs at least one level template"});
    return;
  }
  for (int i = 0; i < levels.Count(); ++i) {
    const engine::Object* entry = levels[i].Get();
    // An empty entry casts to null and is reported too; the second cast only chooses between
    // naming the wrong asset and saying that there is no template.
    if (dynamic_cast<const engine::Template*>(entry)) continue;
    const auto* asset = dynamic_cast<const engine::Asset*>(entry);
    problems.push_back({FileOf(levels), Item(i),
                        asset ? "\"" + asset->Path() + "\" is of type " + asset->Type().name + ", not a level template"
                              : std::string("no level template in this entry")});
  }
}

void CheckSkippable(const SharedList<int>& skippable, const SharedList<engine::Object>& levels,
                    std::vector<engine::DataError>& problems) {
  for (int i = 0; i < skippable.Count(); ++i) {
    int index = skippable[i];
    if (levels.InRange(index)) continue;
    // With 5 levels the message names indexes 0 to 4. The caller passes only sets that are not
    // empty, so the upper bound does not become -1.
    problems.push_back({FileOf(skippable), Item(i),
                        "level index " + std::to_string(index) + " is outside the level set \"" + levels.Path() +
                            "\" (" + std::to_string(levels.Count()) + " levels, indexes 0 to " +
                            std::to_string(levels.Count() - 1) + ")"});
  }
}

}  // namespace

std::vector<engine::DataError> CheckLevelSets(const engine::AssetDatabase& db) {
  std::vector<engine::DataError> problems;
  std::set<const engine::Asset*> checked;  // a list named by several managers is reported once
  for (const engine::Asset* asset : db.All()) {
    const auto* level = dynamic_cast<const engine::Template*>(asset);
    if (!level || !level->IsValid() || !level->Root()) continue;
    for (const LevelManagerDebugger* manager : level->Root()->GetComponentsInChildren<LevelManagerDebugger>(true)) {
      const SharedList<engine::Object>* levels = manager->levelSet.Get();
      // Without a level set there is nothing to measure the skippable indexes against, so that
      // list is passed over as well.
      if (!levels) continue;
      if (checked.insert(levels).second) CheckLevelSet(*levels, problems);
      const SharedList<int>* skippable = manager->skippableLevelsIndex.Get();
      // The insert comes last on purpose: a list passed over because its level set is empty is not
      // marked as checked, and another manager with a filled set can still have it checked.
      if (skippable && levels->Count() > 0 && checked.insert(skippable).second) {
        CheckSkippable(*skippable, *levels, problems);
      }
    }
  }
  return problems;
}

}  // namespace Verdane::LevelManager
