// The data folder on disk as the database sees it: the files it lists, named from the folder
// whichever way the folder itself was written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/data/data_source.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

using Files = std::vector<std::string>;

class DirectorySourceTest : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(folder.Path() / "data/levels");
    fs::create_directories(folder.Path() / "data/odd.json");
    test::TempFolder::Write(folder.Path() / "data/levels/level-01.json", "{}");
    test::TempFolder::Write(folder.Path() / "data/levels/notes.txt", "not data");
    test::TempFolder::Write(folder.Path() / "data/tuning.json", "{}");
    test::TempFolder::Write(folder.Path() / "elsewhere.json", "{}");
    // A link to a data file is listed by its own name, not by where it points.
    fs::create_symlink(folder.Path() / "elsewhere.json", folder.Path() / "data/levels/linked.json");
  }

  test::TempFolder folder;
};

TEST_F(DirectorySourceTest, ListsItsDataFilesFromTheFolderHoweverItIsWritten) {
  const Files expected{"levels/level-01.json", "levels/linked.json", "odd.json", "tuning.json"};
  const fs::path absolute = folder.Path() / "data";
  const std::string roots[] = {absolute.string(), absolute.string() + "/", "data", "data/", "./data",
                               "../" + folder.Path().filename().string() + "/data"};
  const fs::path before = fs::current_path();
  fs::current_path(folder.Path());
  for (const std::string& root : roots) EXPECT_EQ(engine::DirectorySource(root).List(), expected) << root;
  fs::current_path(before);
}

}  // namespace
