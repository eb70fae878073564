// Hot reload while the shipped game runs from a copy of its data folder: a level edit
// rebuilds the level in place at the same index, a broken edit keeps the old level playing
// and shows its problem until the file is fixed, and a tuning edit applies without a reload.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "app/stylerun/autoplay_bot.h"
#include "app/stylerun/data_watcher.h"
#include "app/stylerun/fresh_player.h"
#include "app/stylerun/game_session.h"
#include "app/stylerun/reloader.h"
#include "engine/platform/preferences.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/text.h"
#include "game/levels/level_loader_async.h"
#include "game/runner/runner_controller.h"
#include "game/shared/event_channel.h"
#include "game/shared/shared_variable.h"

namespace {

namespace fs = std::filesystem;

constexpr float FRAME = 1.0f / 60.0f;
const char* LEVEL = "levels/level-01.json";
const char* RENAMED = "\"name\": \"Level 1 (edited)\"";

class ReloaderTest : public testing::Test {
 protected:
  // The copied data folder lets a test edit files without touching the shipped ones. The listener
  // is added before the first frame runs, so the boot's own load is counted and every test starts
  // with loads at 1. The loop gives up after 120 frames, two seconds of game time, rather than
  // hang.
  void SetUp() override {
    fs::copy(STYLERUN_DATA_DIR, folder / "data", fs::copy_options::recursive);
    app::SessionSettings settings = test::FreshPlayer(folder);
    settings.dataDir = folder / "data";
    session = std::make_unique<app::GameSession>(settings, nullptr, nullptr);
    ASSERT_TRUE(session->Booted()) << session->Problems().front();
    reloader = std::make_unique<app::Reloader>(*session, settings.dataDir);
    loaded = session->Data().Find<EventChannel<>>("channels/onLevelLoaded");
    listening = loaded->AddListener([this] { ++loads; });
    for (int i = 0; i < 120 && loads == 0; ++i) Frame();
    ASSERT_EQ(loads, 1);
    ASSERT_NE(Level(), nullptr);
  }
  // Runs even when an ASSERT in SetUp stopped it halfway, hence the null checks. The listener
  // captures this fixture and so is removed first; the reloader was built on the session and goes
  // before the session quits.
  void TearDown() override {
    if (loaded) loaded->RemoveListener(listening);
    reloader.reset();
    if (session) session->Quit();
  }

  // The reloader gets its turn before the step, so a level it swaps in is already there when the
  // game runs that frame.
  void Frame() {
    reloader->BeforeFrame(FRAME);
    session->Step(FRAME);
  }
  // Null when the loader's shared value holds no game object. Tests call this again after a reload
  // instead of keeping the pointer, since a rebuild replaces the object.
  engine::GameObject* Level() const {
    auto* loader = session->Driver().GetScene().FindObjectOfType<Verdane::LevelManager::LevelLoaderAsync>(true);
    return dynamic_cast<engine::GameObject*>(loader->currentLevelObject->GetValue().Get());
  }
  // The default of -1 stands for a preference that was never written, which no real index can be
  // mistaken for.
  int LevelIndex() const { return session->Driver().GetServices().Get<engine::Preferences>().GetInt("LevelIndex", -1); }
  engine::GameObject* ProblemDisplay() const {
    for (engine::GameObject* root : session->Driver().GetScene().Roots()) {
      if (engine::Transform* t = root->GetTransform().Find(app::Reloader::PROBLEM_DISPLAY)) return &t->GetGameObject();
    }
    return nullptr;
  }
  // Gives an empty string both when no display exists and when it exists but is inactive, so a
  // test can compare with "" without caring which of the two it is.
  std::string ShownProblem() const {
    engine::GameObject* display = ProblemDisplay();
    if (!display || !display->ActiveInHierarchy()) return {};
    return display->GetComponentInChildren<engine::Text>(true)->GetText();
  }

  // Replaces `from` (which must be there) by `to` in a data file. The time stamp moves on
  // by a second, so the change shows however fine the file system's clock is.
  void Edit(const std::string& file, const std::string& from, const std::string& to) {
    fs::path path = folder / "data" / file;
    std::string text = test::TempFolder::Read(path);
    std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " is not in " << file;
    text.replace(at, from.size(), to);
    Write(file, text);
  }
  void Write(const std::string& file, const std::string& text) {
    fs::path path = folder / "data" / file;
    // The old time stamp has to be read before the write, which sets a new one. Counting from the
    // old stamp makes each write move it on by exactly a second, so two quick writes to one file
    // end two seconds later and both differ from what was seen before.
    fs::file_time_type before = fs::last_write_time(path);
    test::TempFolder::Write(path, text);
    fs::last_write_time(path, before + std::chrono::seconds(1));
  }

  // Members are destroyed in reverse order, so the folder, declared first, outlives the session
  // and the reloader that work in it.
  test::TempFolder folder;
  std::unique_ptr<app::GameSession> session;
  std::unique_ptr<app::Reloader> reloader;
  EventChannel<>* loaded = nullptr;
  EventChannel<>::Listeners::Id listening{};
  int loads = 0;
};

TEST_F(ReloaderTest, ALevelEditRebuildsTheLevelInPlaceAtTheSameIndexOnTheNextPoll) {
  for (int i = 0; i < 60; ++i) Frame();  // some way into the level
  // A Ref turns false once its object is destroyed, which a plain pointer could not tell. The
  // tests use that to see whether the old level is gone.
  engine::Ref<engine::GameObject> old = Level();
  const int index = LevelIndex();
  Edit(LEVEL, "\"name\": \"Level 1\"", RENAMED);

  int frames = 0;
  while (old && frames < 60) {
    Frame();
    ++frames;
  }
  // The watcher looks at the files only once per POLL_INTERVAL, so the edit may wait that many
  // frames, with two more for rounding and the swap itself. The loop's own limit of 60 only keeps
  // a missed edit from running forever.
  EXPECT_LE(frames, static_cast<int>(app::DataWatcher::POLL_INTERVAL / FRAME) + 2) << "not seen on the next poll";
  EXPECT_FALSE(old) << "the old level is still in the scene";
  ASSERT_NE(Level(), nullptr);
  EXPECT_EQ(Level()->Name(), "Level 1 (edited)");
  EXPECT_EQ(LevelIndex(), index);
  EXPECT_EQ(reloader->Reloads(), 1);
  Frame();
  Frame();
  // One load came from the boot and one from the rebuild, which must raise the same channel as an
  // ordinary load for the game to take up the new level.
  EXPECT_EQ(loads, 2) << "the game was not told a level is in place";
  EXPECT_NE(Level()->GetComponentInChildren<RunnerController>(), nullptr);
  EXPECT_EQ(ShownProblem(), "");
}

// The bot keeps what it found in the scene between looks; after a rebuild in the middle of a
// run it finds the new level's runner and plays it to the end.
TEST_F(ReloaderTest, TheBotPlaysTheRebuiltLevelToItsEnd) {
  app::AutoplayBot bot(session->Driver(), session->Data(), 1, 1);
  // The bot acts first, then the reloader, then the session, so the bot may still hold objects of
  // the old level when the swap comes.
  auto step = [&] {
    bot.BeforeFrame(FRAME);
    Frame();
  };
  for (int i = 0; i < 120; ++i) step();  // running
  engine::Ref<engine::GameObject> old = Level();
  Edit(LEVEL, "\"name\": \"Level 1\"", RENAMED);
  while (old) step();
  // Allows 3600 frames, one minute of game time, for the rest of the level.
  for (int i = 0; i < 60 * 60 && !bot.Done(); ++i) step();
  ASSERT_TRUE(bot.Done()) << "the bot lost the rebuilt level";
  EXPECT_EQ(bot.Results().front().result, "win");
}

// What a change reloads: the level in play and the templates it copies or refers to, not
// another level and not a tuning number.
struct Touched {
  const char* name;
  const char* file;
  bool reloads;
};

class ReloaderTouchedFile : public ReloaderTest, public testing::WithParamInterface<Touched> {};

TEST_P(ReloaderTouchedFile, ReloadsTheLevelOnlyWhenItUsesTheFile) {
  engine::Ref<engine::GameObject> old = Level();
  std::string text = test::TempFolder::Read(folder / "data" / GetParam().file);
  // A newline at the end changes the file but not the meaning of its JSON, so whether a reload
  // follows depends on which file was touched and not on what it says.
  Write(GetParam().file, text + "\n");

  // Looks at the files at once, with no wait for the poll.
  reloader->CheckNow();

  EXPECT_EQ(reloader->Problems().size(), 0u);
  EXPECT_EQ(reloader->Reloads(), GetParam().reloads ? 1 : 0);
  // The old level must be gone exactly when a reload was expected: a reload count alone would not
  // show that the object was really replaced.
  EXPECT_EQ(static_cast<bool>(old), !GetParam().reloads);
  ASSERT_NE(Level(), nullptr);
  Frame();
  EXPECT_EQ(loads, GetParam().reloads ? 2 : 1);
}

// The last argument makes the row's name part of the test's name, so names must be unique and hold
// only letters and digits.
INSTANTIATE_TEST_SUITE_P(Files, ReloaderTouchedFile,
                         testing::Values(Touched{"TheLevel", LEVEL, true},
                                         Touched{"ATemplateItCopies", "props/drink-row.json", true},
                                         Touched{"ATemplateNestedDeeper", "props/drink.json", true},
                                         Touched{"AModelItsStylesName", "characters/karate-model.json", true},
                                         Touched{"AnotherLevel", "levels/level-03.json", false},
                                         Touched{"ATuningNumber", "tuning/runSpeed.json", false}),
                         [](const testing::TestParamInfo<Touched>& c) { return std::string(c.param.name); });

struct BrokenEdit {
  const char* name;
  const char* file;
  const char* from;
  const char* to;
  const char* problem;  // the start of the problem shown
  bool fixReloads;      // a fixed tuning file applies in place
};

class ReloaderBrokenEdit : public ReloaderTest, public testing::WithParamInterface<BrokenEdit> {};

TEST_P(ReloaderBrokenEdit, KeepsTheOldLevelPlayingAndShowsTheProblemUntilTheFileIsFixed) {
  engine::Ref<engine::GameObject> old = Level();
  const BrokenEdit& edit = GetParam();
  const std::string original = test::TempFolder::Read(folder / "data" / edit.file);
  Edit(edit.file, edit.from, edit.to);

  reloader->CheckNow();
  for (int i = 0; i < 30; ++i) Frame();  // the game plays on with the old level

  EXPECT_TRUE(old) << "a broken edit took the level away";
  EXPECT_EQ(Level(), old.Get());
  EXPECT_EQ(reloader->Reloads(), 0);
  ASSERT_FALSE(reloader->Problems().empty());
  // Searching backwards from position 0 can only match at the start, so this is a test for a
  // prefix.
  EXPECT_EQ(reloader->Problems().front().rfind(edit.problem, 0), 0u) << reloader->Problems().front();
  EXPECT_NE(ShownProblem().find(edit.problem), std::string::npos) << ShownProblem();

  // Another file saved meanwhile does not clear the problem: the change is tried whole.
  Write("levels/level-03.json", test::TempFolder::Read(folder / "data/levels/level-03.json") + "\n");
  reloader->CheckNow();
  EXPECT_NE(ShownProblem().find(edit.problem), std::string::npos);

  // Restores the very text the level was built from, yet a level or template still counts as
  // changed and is rebuilt once. The tuning file only has its value applied, so the old level
  // lives on and the count stays 0.
  Write(edit.file, original);
  reloader->CheckNow();
  EXPECT_EQ(ShownProblem(), "");
  EXPECT_TRUE(reloader->Problems().empty());
  EXPECT_EQ(static_cast<bool>(old), !edit.fixReloads);
  EXPECT_EQ(reloader->Reloads(), edit.fixReloads ? 1 : 0);
}

// Each row breaks a different stage: the JSON syntax, a reference to an asset that does not exist,
// an unknown key in a template the level includes, and a value of the wrong type. The problem must
// name the edited file and the place in it.
INSTANTIATE_TEST_SUITE_P(
    Edits, ReloaderBrokenEdit,
    testing::Values(BrokenEdit{"MalformedLevel", LEVEL, "\"name\": \"Level 1\",", "\"name\": \"Level 1\"",
                               "levels/level-01.json: /: malformed JSON at line 5", true},
                    BrokenEdit{"MissingAsset", LEVEL, "\"pieceTemplate\": \"track/straight\"",
                               "\"pieceTemplate\": \"track/straigth\"",
                               "levels/level-01.json: /root/children/0/components/0/pieceTemplate: ", true},
                    BrokenEdit{"BrokenIncludedTemplate", "props/drink-row.json", "\"type\": \"Template\"",
                               "\"type\": \"Template\", \"rooot\": 1", "props/drink-row.json: /rooot: ", true},
                    BrokenEdit{"BrokenTuning", "tuning/runSpeed.json", "\"value\": 8", "\"value\": \"fast\"",
                               "tuning/runSpeed.json: /value: ", false}),
    [](const testing::TestParamInfo<BrokenEdit>& c) { return std::string(c.param.name); });

TEST_F(ReloaderTest, ATuningEditAppliesInPlaceWithoutAReload) {
  engine::Ref<engine::GameObject> old = Level();
  RunnerController* runner = Level()->GetComponentInChildren<RunnerController>();
  ASSERT_NE(runner, nullptr);
  // Pins the speed before the edit, so that reading 12.5 afterwards can only come from the new
  // file. The runner pointer stays usable across the check because a tuning edit leaves the
  // level's objects alone.
  ASSERT_EQ(runner->forwardSpeed.GetValue(), 8.0f);
  Edit("tuning/runSpeed.json", "\"value\": 8", "\"value\": 12.5");

  reloader->CheckNow();

  EXPECT_TRUE(reloader->Problems().empty());
  EXPECT_EQ(reloader->Reloads(), 0);
  EXPECT_TRUE(old);
  EXPECT_EQ(runner->forwardSpeed.GetValue(), 12.5f) << "the runner does not read the new speed";
  Frame();
  EXPECT_EQ(loads, 1);
}

}  // namespace
