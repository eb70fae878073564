// `stylerun --headless --autoplay` as the program runs it: its exit code, and the scratch
// files it keeps out of the player's.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/stylerun/game_modes.h"
#include "app/stylerun/options.h"
#include "app/stylerun/tmpdir_scope.h"
#include "support/temp_folder.h"

namespace {

using test::TempFolder;

TEST(AutoplayModeTest, TheRunFailsWhenALevelCannotFinishAndLeavesNoScratchFiles) {
  struct Case {
    const char* runSpeed;
    int exitCode;
    const char* said;
  } cases[] = {
      {nullptr, 0, "autoplay: 1 level, seed 1"},
      // A runner that never moves never reaches the level's end: the bot gives up on it.
      {"0", 1, "autoplay: 1 of 1 level did not finish within 240 s of game time"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    std::filesystem::copy(STYLERUN_DATA_DIR, folder / "data", std::filesystem::copy_options::recursive);
    if (c.runSpeed) {
      TempFolder::Write(folder / "data/tuning/runSpeed.json",
                        std::string(R"({"type": "SharedConstant<float>", "value": )") + c.runSpeed + "}\n");
    }
    std::filesystem::create_directory(folder / "scratch");
    test::TmpdirScope tmpdir((folder / "scratch").string());
    app::Options options;
    options.dataDir = (folder / "data").string();
    options.headless = true;
    options.autoplay = true;
    options.levels = 1;
    ::testing::internal::CaptureStderr();
    int exitCode = app::RunAutoplay(options, "stylerun");
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(exitCode, c.exitCode) << said;
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    EXPECT_TRUE(std::filesystem::is_empty(folder / "scratch")) << c.exitCode;
  }
}

}  // namespace
