/*
 * Checks when a level is built, replaced and announced, and how the level manager hands over its
 * sets and asks for levels. In the loader cases a probe inside each small template notes its
 * awake, start and destruction with the frame number, and the loaded channel writes to the same
 * list, so one comparison covers both order and timing. Requests come either between frames or
 * from Requester's Update inside a frame, and the two settle on different frames. The manager
 * cases build a manager with a save manager and a loader below it and collect what its channels
 * raise.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/data/asset_database.h"
#include "engine/data/data_source.h"
#include "engine/data/template.h"
#include "engine/frame/frame_driver.h"
#include "engine/scene/type_builder.h"
#include "game/levels/level_loader_async.h"
#include "game/levels/level_manager_debugger.h"
#include "game/levels/level_save_manager.h"
#include "game/shared/value_ref_type.h"

using ::testing::ElementsAre;
using Verdane::LevelManager::LevelLoaderAsync;
using Verdane::LevelManager::LevelManagerDebugger;
using Verdane::LevelManager::LevelSaveManager;

namespace {

// Points at the fixture's lines from SetUp to TearDown. TearDown runs before the fixture's members
// are destroyed, so a probe that goes with the scene finds null and does not write to a list that
// is already gone.
std::vector<std::string>* journal = nullptr;

// Notes the frame in which each level's objects wake, start and go.
class LevelProbe : public engine::Component {
 public:
  void Awake() override { Note("awake"); }
  void Start() override { Note("start"); }
  void OnDestroy() override { Note("destroyed"); }

 private:
  void Note(const char* what) {
    if (journal) journal->push_back(Name() + " " + what + " @" + std::to_string(Time().FrameCount()));
  }
};

// Asks for a level from inside a frame, as the level loop's channels do.
class Requester : public engine::Component {
 public:
  LevelLoaderAsync* loader = nullptr;
  // A negative value means no request is waiting. Update resets it after passing the index on, so
  // one assignment makes one request and not one in each later frame.
  int pending = -1;
  void Update() override {
    if (pending < 0) return;
    loader->StartLoadingLevel(pending);
    pending = -1;
  }
};

}  // namespace

// The levels' JSON uses this name. Unregistered, it would be an unknown component type, like Nope
// in the broken level below, and SetUp would stop at its check for errors.
ENGINE_REGISTER_AS(LevelProbe, engine::Component, "TestLevelProbe")

namespace {

class LevelLoaderTest : public ::testing::Test {
 protected:
  engine::MemorySource source{{
      {"levels/a.json", R"({"type": "Template", "root": {"name": "A", "components": [{"type": "TestLevelProbe"}]}})"},
      {"levels/b.json", R"({"type": "Template", "root": {"name": "B", "components": [{"type": "TestLevelProbe"}]}})"},
      {"levels/set.json", R"({"type": "SharedList<Object>", "items": ["levels/a", "levels/b"]})"},
  }};
  // Declared before driver and so destroyed after it, since the loader in the driver's scene
  // refers to a level set held by this database.
  engine::AssetDatabase db;
  std::vector<std::string> lines;
  EventChannel<> loaded;
  SharedVariable<engine::Object> current;
  engine::FrameDriver driver;
  LevelLoaderAsync* loader = nullptr;

  void SetUp() override {
    db.Load(source);
    ASSERT_TRUE(db.Errors().empty());
    journal = &lines;
    loaded.AddListener([this] { lines.push_back("loaded @" + std::to_string(driver.Clock().FrameCount())); });
    loader = &driver.GetScene().CreateObject("Loader").AddComponent<LevelLoaderAsync>();
    loader->levelSet = db.Find<SharedList<engine::Object>>("levels/set");
    loader->onLevelLoaded = loaded;
    loader->currentLevelObject = current;
  }
  void TearDown() override { journal = nullptr; }
  void Frames(int n) { driver.Run(n, 0.1f); }
};

TEST_F(LevelLoaderTest, AFirstLoadBuildsAtOnceAndAnnouncesItTheNextFrame) {
  Frames(1);
  loader->StartLoadingLevel(0);  // between frames 1 and 2: "in the frame of the call"
  // The level wakes inside the call itself, still under frame count 1; its start and the
  // announcement have to wait for frame 2.
  EXPECT_THAT(lines, ElementsAre("A awake @1"));
  Frames(1);
  EXPECT_THAT(lines, ElementsAre("A awake @1", "A start @2", "loaded @2"));
  ASSERT_NE(current.GetValue().Get(), nullptr);
  EXPECT_EQ(current.GetValue()->Name(), "A");
}

TEST_F(LevelLoaderTest, ALevelInPlaceGoesFirstThenTheNewOneThenTheAnnouncement) {
  loader->StartLoadingLevel(0);
  Frames(2);
  lines.clear();
  auto& requester = driver.GetScene().CreateObject("Requester").AddComponent<Requester>();
  requester.loader = loader;
  // Two frames have run, so this is frame 3 and the three below are 4, 5 and 6. The request and
  // the end of A fall in 4, B wakes in 5, and its start and the announcement come in 6.
  Frames(1);
  requester.pending = 1;  // asked during frame 4
  Frames(3);
  EXPECT_THAT(lines, ElementsAre("A destroyed @4", "B awake @5", "B start @6", "loaded @6"));
  EXPECT_EQ(current.GetValue()->Name(), "B");
  EXPECT_EQ(driver.GetScene().Roots().size(), 3u) << "the loader, the requester and one level";
}

TEST_F(LevelLoaderTest, WaitingForTheSignalHoldsTheRequestedIndex) {
  loader->waitSignalBeforeLoad = true;
  loader->StartLoadingLevel(1);
  Frames(2);
  EXPECT_TRUE(lines.empty());
  // The signal carries no index, so B waking shows that the 1 from the earlier request was kept.
  loader->LoadAfterSignal();
  Frames(1);
  EXPECT_THAT(lines, ElementsAre("B awake @2", "B start @3", "loaded @3"));
}

TEST_F(LevelLoaderTest, TheSignalWithoutARequestLoadsTheFirstLevel) {
  loader->waitSignalBeforeLoad = true;
  loader->LoadAfterSignal();
  // No frame has run yet, hence @0. With no request made, the index held is 0, which is A.
  EXPECT_THAT(lines, ElementsAre("A awake @0"));
}

TEST_F(LevelLoaderTest, AnIndexOutsideTheSetLoadsNothingAndKeepsTheLevel) {
  loader->StartLoadingLevel(0);
  Frames(2);
  lines.clear();
  engine::LogCapture log;
  // With two levels, 2 is the first index past the end. It must be refused before the level in
  // place is taken down, or A would have noted its destruction.
  loader->StartLoadingLevel(2);
  Frames(3);
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(log.Count("LevelLoaderAsync: no level at index 2; the level set has 2 levels"), 1);
  EXPECT_EQ(current.GetValue()->Name(), "A");
}

TEST_F(LevelLoaderTest, ABrokenLevelIsRefusedWithItsErrorsAndTheLevelStays) {
  source.Set("levels/c.json", R"({"type": "Template", "root": {"name": "C", "components": [{"type": "Nope"}]}})");
  source.Set("levels/set.json", R"({"type": "SharedList<Object>", "items": ["levels/a", "levels/c"]})");
  engine::AssetDatabase broken;
  // This load is expected to have errors, so they are not asserted on: levels/a is still usable,
  // and levels/c stays in the set for the loader to refuse.
  broken.Load(source);
  loader->levelSet = broken.Find<SharedList<engine::Object>>("levels/set");
  // Level 0 of this set is sound and is loaded first, to give the refusal a level that it must
  // leave standing.
  loader->StartLoadingLevel(0);
  Frames(2);
  engine::LogCapture log;
  loader->StartLoadingLevel(1);
  Frames(3);
  EXPECT_TRUE(log.Contains("refusing the broken level \"levels/c\""));
  EXPECT_TRUE(log.Contains("levels/c.json: /root/components/0/type: unknown component type \"Nope\""));
  EXPECT_EQ(current.GetValue()->Name(), "A");
  loader->levelSet.Reset();  // the other database goes first
}

class LevelManagerTest : public ::testing::Test {
 protected:
  // Owns the templates that levelSet refers to by plain pointer. It is declared first, so the
  // templates outlive both the set and the driver's scene.
  std::vector<std::unique_ptr<engine::Template>> levels;
  SharedList<engine::Object> levelSet;
  SharedList<int> skip;
  SharedVariable<int> currentLevel;
  EventChannel<int> requestLevel;
  EventChannel<> unlocked;
  std::vector<std::string> raised;
  engine::FrameDriver driver;

  LevelManagerDebugger& Manager() {
    engine::GameObject& root = driver.GetScene().CreateObject("LevelManager");
    // Kept off until the fields are set and both children exist, so that no part wakes half wired;
    // switching the root on then brings up the whole tree.
    root.SetActive(false);
    auto& manager = root.AddComponent<LevelManagerDebugger>();
    manager.levelSet = levelSet;
    manager.currentLevel.SetVariable(currentLevel);
    manager.requestLevel = requestLevel;
    manager.unlockedNewLevel = unlocked;
    manager.skippableLevelsIndex = skip;
    driver.GetScene().CreateObject("Save", &root.GetTransform()).AddComponent<LevelSaveManager>();
    driver.GetScene().CreateObject("Loader", &root.GetTransform()).AddComponent<LevelLoaderAsync>();
    root.SetActive(true);
    return manager;
  }
  void SetUp() override {
    for (int i = 0; i < 5; ++i) {
      levels.push_back(std::make_unique<engine::Template>());
      levelSet.Add(levels.back().get());
    }
    requestLevel.AddListener([this](const int& v) { raised.push_back("request " + std::to_string(v)); });
    unlocked.AddListener([this] { raised.push_back("unlocked"); });
  }
};

TEST_F(LevelManagerTest, StartHandsTheSetsOverAndAsksForTheCurrentLevel) {
  currentLevel.SetValue(3);
  LevelManagerDebugger& manager = Manager();
  driver.Step(0.1f);
  EXPECT_THAT(raised, ElementsAre("request 3"));
  auto* save = manager.GetComponentInChildren<LevelSaveManager>();
  EXPECT_EQ(save->levelSet.Get(), &levelSet);
  EXPECT_EQ(save->SkippableLevelIndexes().Get(), &skip);
  EXPECT_EQ(manager.GetComponentInChildren<LevelLoaderAsync>()->levelSet.Get(), &levelSet);
}

TEST_F(LevelManagerTest, NextAndReloadRequests) {
  // 4 is the last index of the five levels, yet the next request is 5: the manager adds one
  // without wrapping. Bringing the index into range is the work of
  // LevelSaveManager::UpdatePlayerPref.
  currentLevel.SetValue(4);
  LevelManagerDebugger& manager = Manager();
  driver.Step(0.1f);
  // Drops the request for 4 that the manager made in its first frame.
  raised.clear();
  manager.NextLevelRaise();
  EXPECT_THAT(raised, ElementsAre("unlocked", "request 5"));
  EXPECT_EQ(currentLevel.GetValue(), 5);
  raised.clear();
  manager.ReloadLevelRaise();
  EXPECT_THAT(raised, ElementsAre("request 5"));
  EXPECT_EQ(currentLevel.GetValue(), 5);
}

TEST_F(LevelManagerTest, AForcedLevelIsWrittenBeforeTheFirstRequest) {
  LevelManagerDebugger& manager = Manager();
  // Set after the object was switched on but before its first frame, which is still early enough:
  // the variable starts at 0, and the first request is already for 2.
  manager.forceLevel = true;
  manager.forceLevelIndex = 2;
  driver.Step(0.1f);
  EXPECT_THAT(raised, ElementsAre("request 2"));
  EXPECT_EQ(currentLevel.GetValue(), 2);
}

}  // namespace
