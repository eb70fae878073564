#include "engine/platform/preferences.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/log.h"
#include "engine/frame/frame_driver.h"
#include "support/temp_folder.h"

using engine::Preferences;
using test::TempFolder;

namespace {

class PreferencesTest : public ::testing::Test {
 protected:
  TempFolder folder;
  std::filesystem::path file = folder / "stylerun/preferences.json";
  engine::LogCapture log;
};

TEST_F(PreferencesTest, AMissingFileReadsAsEmptyWithOneWarningAndIsNotCreated) {
  Preferences prefs(file);
  EXPECT_EQ(prefs.GetInt("LevelIndex"), 0);
  EXPECT_EQ(prefs.GetInt("audioON", 1), 1);
  EXPECT_FALSE(prefs.HasKey("audioON"));
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(log.Entries()[0].level, engine::LogLevel::Warning);
  EXPECT_TRUE(log.Contains(file.string()));
  EXPECT_TRUE(prefs.Save());  // nothing changed: nothing written
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(PreferencesTest, SavedValuesAreReadBackByTheNextRun) {
  {
    Preferences prefs(file);
    prefs.SetInt("LevelIndex", 7);
    prefs.SetInt("LevelIndexPlayed", 12);
    prefs.SetInt("audioON", 0);
    EXPECT_TRUE(prefs.Save());
  }
  EXPECT_FALSE(std::filesystem::exists(folder / "stylerun/preferences.json.tmp"));
  log.Clear();
  Preferences again(file);
  EXPECT_TRUE(log.Entries().empty());
  EXPECT_EQ(again.GetInt("LevelIndex"), 7);
  EXPECT_EQ(again.GetInt("LevelIndexPlayed"), 12);
  EXPECT_EQ(again.GetInt("audioON", 1), 0);
  again.DeleteKey("audioON");
  again.Save();
  EXPECT_FALSE(Preferences(file).HasKey("audioON"));
}

TEST_F(PreferencesTest, ACorruptFileReadsAsEmptyAndIsKeptUntilTheNextSave) {
  const std::string broken[] = {"{\"LevelIndex\": 3", "[1, 2]", "{\"LevelIndex\": 2.5}", "{\"a\": \"x\"}",
                                "{\"big\": 99999999999}"};
  std::filesystem::create_directories(file.parent_path());
  for (const std::string& text : broken) {
    TempFolder::Write(file, text);
    log.Clear();
    {
      Preferences prefs(file);
      EXPECT_FALSE(prefs.HasKey("LevelIndex")) << text;
      EXPECT_EQ(log.Entries().size(), 1u) << text;
      EXPECT_TRUE(log.Contains(file.string())) << text;
    }  // going away saves nothing
    EXPECT_EQ(TempFolder::Read(file), text);
  }
  Preferences prefs(file);
  prefs.SetInt("LevelIndex", 1);
  EXPECT_TRUE(prefs.Save());
  EXPECT_EQ(Preferences(file).GetInt("LevelIndex"), 1);
}

TEST_F(PreferencesTest, AFailedSaveLeavesTheOldFileAndIsTriedAgain) {
  {
    Preferences prefs(file);
    prefs.SetInt("LevelIndex", 1);
    prefs.Save();
  }
  Preferences prefs(file);
  prefs.SetInt("LevelIndex", 2);
  std::filesystem::create_directory(folder / "stylerun/preferences.json.tmp");  // blocks the temporary file
  log.Clear();
  EXPECT_FALSE(prefs.Save());
  EXPECT_TRUE(log.Contains("could not save"));
  EXPECT_EQ(Preferences(file).GetInt("LevelIndex"), 1);
  std::filesystem::remove(folder / "stylerun/preferences.json.tmp");
  EXPECT_TRUE(prefs.Save());
  EXPECT_EQ(Preferences(file).GetInt("LevelIndex"), 2);
}

TEST_F(PreferencesTest, TheDefaultFileIsInTheUsersDataFolderAndTheDriverSavesAtShutdown) {
  const char* old = std::getenv("XDG_DATA_HOME");
  std::string saved = old ? old : "";
  ::setenv("XDG_DATA_HOME", folder.Path().c_str(), 1);
  {
    engine::FrameDriver driver;
    Preferences& prefs = driver.AddModule<Preferences>();
    EXPECT_EQ(prefs.File(), file);
    prefs.SetInt("vibrationON", 0);
  }
  if (old) {
    ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
  } else {
    ::unsetenv("XDG_DATA_HOME");
  }
  EXPECT_EQ(Preferences(file).GetInt("vibrationON", 1), 0);
}

}  // namespace
