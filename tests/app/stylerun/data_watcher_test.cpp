// The data watcher: what it reports (changed, added and removed data files; nothing else)
// and when (once a poll interval of the time it is given has gone by, or when asked).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/stylerun/data_watcher.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

using Files = std::vector<std::string>;

class DataWatcherTest : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(folder / "levels");
    test::TempFolder::Write(folder / "levels/level-01.json", "{}");
    test::TempFolder::Write(folder / "levels/level-02.json", "{}");
  }
  // A later time stamp than the file had, however fine the file system's clock is.
  void Touch(const std::string& file, const std::string& text) {
    fs::path path = folder / file;
    fs::file_time_type before = fs::exists(path) ? fs::last_write_time(path) : fs::file_time_type();
    test::TempFolder::Write(path, text);
    if (before != fs::file_time_type()) fs::last_write_time(path, before + std::chrono::seconds(1));
  }

  test::TempFolder folder;
};

TEST_F(DataWatcherTest, ReportsChangedAddedAndRemovedDataFilesOnly) {
  app::DataWatcher watcher(folder.Path());
  EXPECT_EQ(watcher.CheckNow(), Files{}) << "the files as they were at the start are no change";

  Touch("levels/level-01.json", "{}");  // same size, later time
  Touch("levels/level-03.json", "{}");
  fs::remove(folder / "levels/level-02.json");
  Touch("levels/notes.txt", "not data");
  Touch("levels/level-01.json.tmp", "{");

  EXPECT_EQ(watcher.CheckNow(), (Files{"levels/level-01.json", "levels/level-02.json", "levels/level-03.json"}));
  EXPECT_EQ(watcher.CheckNow(), Files{}) << "a change is reported once";
}

TEST_F(DataWatcherTest, ChecksOnceAPollIntervalOfTheGivenTimeHasGoneBy) {
  app::DataWatcher watcher(folder.Path());
  Touch("levels/level-01.json", "{\"a\": 1}");
  const float frame = 0.1f;
  int frames = 0;
  Files seen;
  while (seen.empty() && frames < 20) {
    seen = watcher.Advance(frame);
    ++frames;
  }
  EXPECT_EQ(frames, 5) << "0.5 s of 0.1 s frames";
  EXPECT_EQ(seen, Files{"levels/level-01.json"});
}

// Where a data file may sit: any depth of folders, including folders named like data files
// (reported themselves, as the database lists them, and looked into); a link to a data file
// is that file, a link to a folder is not walked into.
TEST_F(DataWatcherTest, SeesDataFilesAtAnyDepthAndInFoldersNamedLikeThem) {
  fs::create_directories(folder / "a/b/c");
  fs::create_directories(folder / "odd.json");
  Touch("a/b/c/deep.json", "{}");
  Touch("odd.json/inside.json", "{}");
  Touch("a/target.json", "{}");
  fs::create_symlink(folder / "a/target.json", folder / "a/link.json");
  fs::create_directory_symlink(folder / "a/b", folder / "folder-link");
  app::DataWatcher watcher(folder.Path());

  struct Case {
    const char* file;
    std::vector<std::string> reported;
  };
  const Case cases[] = {
      {"a/b/c/deep.json", {"a/b/c/deep.json"}},
      {"odd.json/inside.json", {"odd.json/inside.json"}},
      {"odd.json/new.json", {"odd.json", "odd.json/new.json"}},  // a new entry moves the folder's time
      {"a/target.json", {"a/link.json", "a/target.json"}},
  };
  for (const Case& c : cases) {
    Touch(c.file, "{\"changed\": true}");
    EXPECT_EQ(watcher.CheckNow(), c.reported) << c.file;
  }
  Touch("a/b/new.json", "{}");
  EXPECT_EQ(watcher.CheckNow(), Files{"a/b/new.json"}) << "not again through the link to its folder";
}

}  // namespace
