/*
 * Checks how the save manager turns stored preferences into a playable level index and a level
 * number, and stores both again. UpdatePlayerPref loads first if nothing was loaded yet, then
 * wraps the current level into the level set, steps over skippable levels once every level was
 * played, and saves the result; dataLoaded carries the settled index. The level number is kept
 * apart from the index: it does not wrap, and UpdatePlayerTotalLevel raises it by one for a level
 * played.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/data/template.h"
#include "engine/frame/frame_driver.h"
#include "engine/platform/preferences.h"
#include "game/levels/level_save_manager.h"
#include "support/temp_folder.h"

using Verdane::LevelManager::LevelSaveManager;

namespace {

class LevelSaveManagerTest : public ::testing::Test {
 protected:
  test::TempFolder dir;
  engine::FrameDriver driver;
  // Added before manager is created, so the module is already in the driver when the component
  // joins the scene.
  engine::Preferences& prefs = driver.AddModule<engine::Preferences>(dir / "prefs.json");
  std::vector<std::unique_ptr<engine::Template>> templates;
  SharedList<engine::Object> levelSet;
  SharedList<int> skippable;
  EventChannel<int> dataLoaded;
  SharedVariable<int> currentLevel;
  SharedVariable<int> levelsPlayed;
  std::vector<int> raised;
  LevelSaveManager& manager = driver.GetScene().CreateObject("Levels").AddComponent<LevelSaveManager>();

  void SetUp() override {
    manager.levelSet = levelSet;
    manager.dataLoaded = dataLoaded;
    manager.currentLevel = currentLevel;
    manager.levelsPlayed = levelsPlayed;
    dataLoaded.AddListener([this](const int& v) { raised.push_back(v); });
  }
  void Levels(int count) {
    for (int i = 0; i < count; ++i) {
      // Empty templates will do, because only the number of levels matters to the index.
      templates.push_back(std::make_unique<engine::Template>());
      levelSet.Add(templates.back().get());
    }
  }
  void Skip(std::vector<int> indexes) {
    for (int i : indexes) skippable.Add(i);
    manager.SetSkippableLevelIndexes(skippable);
  }
  // Asks for `level` the way the level loop does, and returns the index settled on.
  int Request(int level) {
    // The case must have called LoadPlayerPref before. Otherwise UpdatePlayerPref would load first
    // and replace this level with the stored index.
    currentLevel.SetValue(level);
    manager.UpdatePlayerPref();
    return currentLevel.GetValue();
  }
};

TEST_F(LevelSaveManagerTest, ANewInstallStartsAtLevelOneAndIndexZero) {
  Levels(5);
  // Nothing is stored yet. Indexes count from 0 and level numbers from 1, so an empty store gives
  // 0 and 1.
  manager.LoadPlayerPref();
  EXPECT_EQ(currentLevel.GetValue(), 0);
  EXPECT_EQ(levelsPlayed.GetValue(), 1);
  manager.UpdatePlayerPref();
  EXPECT_EQ(prefs.GetInt("LevelIndex", -1), 0);
  EXPECT_EQ(raised, std::vector<int>{0});
}

TEST_F(LevelSaveManagerTest, StoredValuesAreReadOnceThenWrappedAndSaved) {
  // 7 in a set of 5 settles on 7 - 5 = 2, while the level number stays at the unwrapped 7. -2
  // becomes -2 + 5 = 3, and its number is held at 1, the lowest.
  struct Case {
    int storedIndex, storedNumber, levels, settled, number;
  } cases[] = {
      {7, 0, 5, 2, 7},   // wraps at the number of templates
      {4, 0, 5, 4, 4},   // no stored number: the index
      {4, 12, 5, 4, 12}, // a stored number wins
      {3, 0, 1, 0, 3},   // one template: always 0
      {9, 0, 0, 9, 9},   // no templates: unchanged
      {-2, 0, 5, 3, 1},  // a negative index is brought into range
  };
  for (const Case& c : cases) {
    // Each row gets its own file, driver and manager, because UpdatePlayerPref loads only the
    // first time. The values must be saved to the file before the driver's own module opens it.
    test::TempFolder other;
    engine::Preferences stored(other / "prefs.json");
    stored.SetInt("LevelIndex", c.storedIndex);
    // A 0 in the table means that no number was stored, so the key is left out.
    if (c.storedNumber) stored.SetInt("LevelIndexPlayed", c.storedNumber);
    ASSERT_TRUE(stored.Save());
    engine::FrameDriver d;
    d.AddModule<engine::Preferences>(other / "prefs.json");
    auto& m = d.GetScene().CreateObject("Levels").AddComponent<LevelSaveManager>();
    SharedList<engine::Object> set;
    std::vector<std::unique_ptr<engine::Template>> owned;
    for (int i = 0; i < c.levels; ++i) {
      owned.push_back(std::make_unique<engine::Template>());
      set.Add(owned.back().get());
    }
    SharedVariable<int> level, played;
    EventChannel<int> loaded;
    // No row settles on -100, so a channel that was never raised fails the comparison.
    int got = -100;
    loaded.AddListener([&](const int& v) { got = v; });
    m.levelSet = set;
    m.currentLevel = level;
    m.levelsPlayed = played;
    m.dataLoaded = loaded;
    m.UpdatePlayerPref();  // loads first: the stored index replaces the variable's
    EXPECT_EQ(got, c.settled) << "stored " << c.storedIndex;
    EXPECT_EQ(d.GetServices().Get<engine::Preferences>().GetInt("LevelIndex", -1), c.settled);
    EXPECT_EQ(played.GetValue(), c.number) << "stored " << c.storedIndex;
  }
}

TEST_F(LevelSaveManagerTest, SkippableLevelsAreSkippedOnlyOnceEveryLevelWasPlayed) {
  Levels(5);
  Skip({1, 2});
  manager.LoadPlayerPref();
  EXPECT_EQ(Request(1), 1) << "not every level played yet";
  EXPECT_EQ(Request(3), 3);
  EXPECT_FALSE(prefs.HasKey("IsEveryLevelPlayed"));
  EXPECT_EQ(Request(5), 0) << "the level after the last: the flag is set and 0 is not skippable";
  EXPECT_EQ(prefs.GetInt("IsEveryLevelPlayed", 0), 1);
  // From 1 the search passes 2, which is listed too, and stops at 3. From 2 it is one step to 3,
  // and 4 is not listed, so it stays.
  EXPECT_EQ(Request(1), 3);
  EXPECT_EQ(Request(2), 3);
  EXPECT_EQ(Request(4), 4);
}

TEST_F(LevelSaveManagerTest, TheSkipTakesTheSmallestFreeIndexWhateverTheListOrder) {
  Levels(6);
  Skip({3, 2});
  // Written straight to the store to spare a request past the last level; without the flag
  // Request(2) would stay at 2.
  prefs.SetInt("IsEveryLevelPlayed", 1);
  manager.LoadPlayerPref();
  // 2 and 3 are both listed, so 4 is the first free index. Following the list in its own order, 3
  // before 2, could end on 3, which is itself skippable.
  EXPECT_EQ(Request(2), 4);
}

TEST_F(LevelSaveManagerTest, ASkipPastTheLastLevelWrapsToTheFirstThatIsNotSkippable) {
  Levels(4);
  Skip({0, 3, 1});
  prefs.SetInt("IsEveryLevelPlayed", 1);
  manager.LoadPlayerPref();
  // 3 is listed and is the last index, so the search goes round to 0 and 1, both listed as well,
  // and stops at 2.
  EXPECT_EQ(Request(3), 2);
}

TEST_F(LevelSaveManagerTest, WithOneLevelOrNoListNothingIsSkippedOrFlagged) {
  Levels(1);
  Skip({0});
  manager.LoadPlayerPref();
  // In a larger set a request past the last level sets the flag. Here 1 only wraps to 0, which
  // stays although it is listed, as there is no other level to go to.
  EXPECT_EQ(Request(1), 0);
  EXPECT_FALSE(prefs.HasKey("IsEveryLevelPlayed"));
}

TEST_F(LevelSaveManagerTest, EachPlayedLevelAddsOneToTheLevelNumber) {
  Levels(3);
  manager.LoadPlayerPref();
  manager.UpdatePlayerTotalLevel();
  EXPECT_EQ(prefs.GetInt("LevelIndexPlayed", 0), 2);
  manager.UpdatePlayerTotalLevel();
  EXPECT_EQ(prefs.GetInt("LevelIndexPlayed", 0), 3);
  EXPECT_EQ(levelsPlayed.GetValue(), 3);
}

TEST_F(LevelSaveManagerTest, StoredValuesAtTheEdgesOfTheIntegersStayInRangeAndTheCountSaturates) {
  // The largest int, 2147483647, leaves 2 when divided by 5. The smallest leaves -3, and -3 + 5 =
  // 2. Adding one to the largest would overflow, which is undefined for a signed int, so the
  // number has to stop there.
  constexpr int MAX = std::numeric_limits<int>::max();
  constexpr int MIN = std::numeric_limits<int>::min();
  struct Case {
    int storedIndex, storedNumber, settled, number, numberAfterPlay;
    bool refused;
  } cases[] = {
      {MAX, MAX, 2, MAX, MAX, false},  // the level number stops at the largest
      {MAX, 0, 2, MAX, MAX, false},    // no stored number: the index's, which stops too
      {MIN, 0, 2, 1, 2, false},        // a negative index wraps into range; its number is 1
      {3, -5, 3, 3, 4, true},          // a negative level number is refused: the index's
      {3, MIN, 3, 3, 4, true},
  };
  Levels(5);
  for (const Case& c : cases) {
    engine::LogCapture log;
    prefs.SetInt("LevelIndex", c.storedIndex);
    // Here 0 is really written, unlike the rows above that leave the key out. It still counts as
    // no stored number and is not reported as refused.
    prefs.SetInt("LevelIndexPlayed", c.storedNumber);
    // The same manager serves all rows: a direct call reads the store again each time, unlike the
    // load inside UpdatePlayerPref.
    manager.LoadPlayerPref();
    EXPECT_EQ(levelsPlayed.GetValue(), c.number) << c.storedIndex << " " << c.storedNumber;
    EXPECT_EQ(log.Contains("ignoring the stored level number"), c.refused) << c.storedNumber;
    manager.UpdatePlayerPref();
    EXPECT_EQ(prefs.GetInt("LevelIndex", -1), c.settled) << c.storedIndex;
    manager.UpdatePlayerTotalLevel();
    EXPECT_EQ(levelsPlayed.GetValue(), c.numberAfterPlay) << c.storedIndex << " " << c.storedNumber;
    EXPECT_EQ(prefs.GetInt("LevelIndexPlayed", 0), c.numberAfterPlay);
  }
}

TEST_F(LevelSaveManagerTest, ADesignerKeyNamesAllButTheFlag) {
  Levels(3);
  Skip({1});
  // The key itself holds the index, and the key with Played added holds the level number. The
  // flag's name is fixed, so managers with different keys share it within one store. Request(3) is
  // past the last of three levels, which is what sets it.
  manager.saveKey = "Slot2";
  manager.LoadPlayerPref();
  Request(3);
  manager.UpdatePlayerTotalLevel();
  EXPECT_TRUE(prefs.HasKey("Slot2"));
  EXPECT_TRUE(prefs.HasKey("Slot2Played"));
  EXPECT_TRUE(prefs.HasKey("IsEveryLevelPlayed"));
  EXPECT_FALSE(prefs.HasKey("LevelIndex"));
}

}  // namespace
