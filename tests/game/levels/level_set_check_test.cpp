/*
 * Runs CheckLevelSets on a small data folder held in memory and compares all its problems, as one
 * text, with the expected lines. Problems puts the two lists of a row into the folder and expects
 * loading to report nothing, so what it returns comes from the check alone.
 */
#include "game/levels/level_set_check.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/data/asset_database.h"
#include "engine/data/data_source.h"
#include "support/data_errors.h"

namespace {

const char* MANAGER = R"({"type": "Template", "root": {"name": "Levels", "components": [
  {"type": "LevelManagerDebugger", "levelSet": "levels/levelSet", "skippableLevelsIndex": "levels/skippable"}]}})";
const char* LEVEL = R"({"type": "Template", "root": {"name": "Level"}})";

// The problems of a data folder with a level manager, the given level set and skippable list,
// two level templates and a channel.
std::string Problems(const std::string& levelSet, const std::string& skippable) {
  // channels/win is a real asset that loads without error, so naming it in the level set gets past
  // loading and is left for the check to refuse by its type.
  engine::MemorySource source(std::map<std::string, std::string>{
      {"scenes/boot.json", MANAGER},
      {"levels/level-01.json", LEVEL},
      {"levels/level-02.json", LEVEL},
      {"channels/win.json", R"({"type": "EventChannel"})"},
      {"levels/levelSet.json", R"({"type": "SharedList<Object>", "items": )" + levelSet + "}"},
      {"levels/skippable.json", R"({"type": "SharedList<int>", "items": )" + skippable + "}"}});
  engine::AssetDatabase db;
  std::string loading = test::ErrorLines(db.Load(source));
  // EXPECT and not ASSERT, since a fatal assertion returns without a value and cannot be used in a
  // function that returns a string.
  EXPECT_EQ(loading, "");
  return test::ErrorLines(Verdane::LevelManager::CheckLevelSets(db));
}

TEST(LevelSetCheckTest, RefusesWhatTheLevelLoopCannotPlay) {
  struct Case {
    const char* levelSet;
    const char* skippable;
    const char* problems;
  };
  // In the empty set the skippable index 0 has no level either, yet only the emptiness is
  // reported. With two levels 1 is still valid, so the last row reports just 2 and -1, each at its
  // place in the list.
  for (const Case& c : {
           Case{R"(["levels/level-01", "levels/level-02"])", "[0]", ""},
           Case{"[]", "[0]",
                "levels/levelSet.json: /items: the level set is empty; the game needs at least one level template\n"},
           Case{R"(["levels/level-01", "channels/win"])", "[]",
                "levels/levelSet.json: /items/1: \"channels/win\" is of type EventChannel, not a level template\n"},
           Case{R"(["levels/level-01", "levels/level-02"])", "[1, 2, -1]",
                "levels/skippable.json: /items/1: level index 2 is outside the level set \"levels/levelSet\" (2 levels, "
                "indexes 0 to 1)\n"
                "levels/skippable.json: /items/2: level index -1 is outside the level set \"levels/levelSet\" (2 levels, "
                "indexes 0 to 1)\n"},
       }) {
    EXPECT_EQ(Problems(c.levelSet, c.skippable), c.problems) << c.levelSet << " " << c.skippable;
  }
}

}  // namespace
