/*
 * Tests a store of integer settings kept as a JSON file, working on real files in a temporary
 * folder. Most tests follow one path: build a Preferences, which loads the file at once, change
 * keys, save, then build another on the same path to see what the next run would read. The
 * captured log is part of the result, as loading and saving report trouble there rather than by
 * throwing. Several tests plant a damaged file, a folder or a leftover temporary file beforehand,
 * so the order of planting, loading and clearing the log matters.
 */
#include "engine/platform/preferences.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "bench/support/alloc_counter.h"
#include "engine/core/log.h"
#include "engine/frame/frame_driver.h"
#include "support/temp_folder.h"

using engine::Preferences;
using test::TempFolder;

namespace {

class PreferencesTest : public ::testing::Test {
 protected:
  TempFolder folder;
  // Initialised from folder, so it must stay declared after it.
  std::filesystem::path file = folder / "stylerun/preferences.json";
  engine::LogCapture log;

  // Finds the copies by file name prefix, in whatever order the folder lists them, so callers that
  // care about order must sort. The parent folder has to exist, or the iterator throws.
  std::vector<std::filesystem::path> DamagedCopies() const {
    std::vector<std::filesystem::path> copies;
    std::string prefix = file.filename().string() + Preferences::DAMAGED_SUFFIX;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
      if (entry.path().filename().string().rfind(prefix, 0) == 0) copies.push_back(entry.path());
    }
    return copies;
  }
};

// A first run has no file yet: that is normal, so it is an information line, not a warning.
TEST_F(PreferencesTest, AMissingFileReadsAsEmptyWithOneInformationLineAndIsNotCreated) {
  Preferences prefs(file);
  EXPECT_EQ(prefs.GetInt("LevelIndex"), 0);
  // A default is only returned, not stored: the key is still absent on the next line.
  EXPECT_EQ(prefs.GetInt("audioON", 1), 1);
  EXPECT_FALSE(prefs.HasKey("audioON"));
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(log.Entries()[0].level, engine::LogLevel::Info);
  EXPECT_TRUE(log.Contains(file.string()));
  EXPECT_TRUE(prefs.Save());  // nothing changed: nothing written
  EXPECT_FALSE(std::filesystem::exists(file));
}

// A new player's first win stores the count of levels played, a key the file did not have,
// in the middle of play: the first new key after a load or a save goes in without the heap,
// and a second one in the same stretch still goes in, the usual way.
TEST_F(PreferencesTest, TheFirstNewKeyAfterALoadOrASaveAllocatesNothing) {
  Preferences prefs(file);
  // The first pass measures the state after a load, the second the state after the save that ended
  // the first pass. At 16 and 18 characters, both keys are too long for the buffer inside a
  // libstdc++ string, so room for the text has to be ready too.
  for (const char* key : {"LevelIndexPlayed", "IsEveryLevelPlayed"}) {
    std::size_t allocations = 0;
    {
      bench::AllocationScope scope;
      prefs.SetInt(key, 2);
      allocations = scope.Count();
    }
    EXPECT_EQ(allocations, 0u) << key;
    prefs.SetInt("another", 3);  // beyond the one entry made ahead
    EXPECT_TRUE(prefs.Save());
  }
  EXPECT_EQ(TempFolder::Read(file),
            "{\n  \"IsEveryLevelPlayed\": 2,\n  \"LevelIndexPlayed\": 2,\n  \"another\": 3\n}\n");
  Preferences next(file);
  EXPECT_EQ(next.GetInt("LevelIndexPlayed"), 2);
  EXPECT_EQ(next.GetInt("another"), 3);
}

TEST_F(PreferencesTest, SavedValuesAreReadBackByTheNextRun) {
  {
    Preferences prefs(file);
    prefs.SetInt("LevelIndex", 7);
    prefs.SetInt("LevelIndexPlayed", 12);
    prefs.SetInt("audioON", 0);
    EXPECT_TRUE(prefs.Save());
  }
  // Saving goes through a temporary file beside the real one, and none may remain after a success.
  EXPECT_FALSE(std::filesystem::exists(folder / "stylerun/preferences.json.tmp"));
  log.Clear();
  Preferences again(file);
  EXPECT_TRUE(log.Entries().empty());
  EXPECT_EQ(again.GetInt("LevelIndex"), 7);
  EXPECT_EQ(again.GetInt("LevelIndexPlayed"), 12);
  EXPECT_EQ(again.GetInt("audioON", 1), 0);
  again.DeleteKey("audioON");
  again.Save();
  // Builds a fresh Preferences from the file, so this sees the deletion on disk and not just in
  // memory.
  EXPECT_FALSE(Preferences(file).HasKey("audioON"));
}

TEST_F(PreferencesTest, ADamagedFileIsKeptAsideWithOneWarningBeforeANewOneIsWritten) {
  // Cut short, not JSON, empty, the wrong type at the top, values that are not integers, a number
  // beyond the range of int (99999999999 against 2147483647), and text after the end. One fault
  // rejects the whole file: in the last case "a" is a good entry, yet it must not be loaded.
  const std::string damaged[] = {"{\"LevelIndex\": 3",      "not json",          "",
                                 "[1, 2]",                   "7",                 "{\"LevelIndex\": 2.5}",
                                 "{\"a\": \"x\"}",          "{\"a\": true}",    "{\"a\": {\"b\": 1}}",
                                 "{\"big\": 99999999999}", "{\"a\": [1]}",      "{\"a\": 1} trailing"};
  std::filesystem::create_directories(file.parent_path());
  for (const std::string& text : damaged) {
    // Empties the folder between texts, or the copy kept for the previous one would break the
    // count of one below.
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) std::filesystem::remove(entry);
    TempFolder::Write(file, text);
    log.Clear();
    Preferences prefs(file);
    EXPECT_FALSE(prefs.HasKey("LevelIndex")) << text;
    EXPECT_FALSE(prefs.HasKey("a")) << text;
    ASSERT_EQ(log.Entries().size(), 1u) << text;
    EXPECT_EQ(log.Entries()[0].level, engine::LogLevel::Warning);
    EXPECT_TRUE(log.Contains(file.string() + "\": ")) << log.Entries()[0].message;
    std::vector<std::filesystem::path> copies = DamagedCopies();
    ASSERT_EQ(copies.size(), 1u) << text;
    EXPECT_TRUE(log.Contains("kept it as \"" + copies[0].string() + "\"")) << log.Entries()[0].message;
    EXPECT_EQ(TempFolder::Read(copies[0]), text);
    // The damaged file is moved, not copied, so its old path is free before anything is saved.
    EXPECT_FALSE(std::filesystem::exists(file)) << text;

    prefs.SetInt("LevelIndex", 1);
    EXPECT_TRUE(prefs.Save());
    EXPECT_EQ(Preferences(file).GetInt("LevelIndex"), 1) << text;
    EXPECT_EQ(TempFolder::Read(copies[0]), text);
  }
}

TEST_F(PreferencesTest, OnlyTheNewestDamagedCopiesAreKept) {
  std::filesystem::create_directories(file.parent_path());
  const std::string old = file.string() + Preferences::DAMAGED_SUFFIX;
  // Three older copies, where "-2" marks a second one made within the same second. They are
  // written out of order, so the age has to come from the name and not from when the file was
  // made.
  TempFolder::Write(old + "20000102T000000Z-2", "old 3");
  TempFolder::Write(old + "20000101T000000Z", "old 1");
  TempFolder::Write(old + "20000102T000000Z", "old 2");
  // Belongs to another file name, so clearing old copies must pass it by.
  TempFolder::Write(folder / "stylerun/other.json.damaged-20000101T000000Z", "not ours");
  // Twelve damages in a row, most of them within one second: the copies made in the same
  // second are told apart by a number, and ordered by it (the tenth after the ninth).
  for (int i = 1; i <= 12; ++i) {
    TempFolder::Write(file, "broken " + std::to_string(i));
    // Building the object is enough: loading moves the broken file aside and clears the oldest
    // copies, with no save involved.
    Preferences prefs(file);
  }
  std::vector<std::string> kept;
  for (const std::filesystem::path& copy : DamagedCopies()) kept.push_back(TempFolder::Read(copy));
  std::sort(kept.begin(), kept.end());
  // Compared as text, a copy numbered 10 would come before one numbered 9 and the wrong ones would
  // be dropped. Sorting the contents here only removes the dependence on folder order.
  EXPECT_EQ(kept, (std::vector<std::string>{"broken 10", "broken 11", "broken 12"}));
  EXPECT_EQ(static_cast<int>(kept.size()), Preferences::MAX_DAMAGED_COPIES);
  EXPECT_TRUE(std::filesystem::exists(folder / "stylerun/other.json.damaged-20000101T000000Z"));
}

TEST_F(PreferencesTest, AFolderWhereTheFileShouldBeIsReportedAndNeverSavedOver) {
  // Creates a folder at the path of the file itself; the file put inside shows later that nothing
  // was replaced.
  std::filesystem::create_directories(file);
  TempFolder::Write(file / "inside", "the player's");
  Preferences prefs(file);
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_TRUE(log.Contains(file.string() + "\": it is a folder, not a file")) << log.Entries()[0].message;
  prefs.SetInt("LevelIndex", 2);
  log.Clear();
  EXPECT_FALSE(prefs.Save());
  EXPECT_TRUE(log.Contains("could not save \"" + file.string() + "\": it is a folder")) << log.Entries()[0].message;
  EXPECT_EQ(TempFolder::Read(file / "inside"), "the player's");
  // The folder is not moved aside as a damaged file would be, and the refused save leaves no
  // temporary file.
  EXPECT_TRUE(DamagedCopies().empty());
  EXPECT_FALSE(std::filesystem::exists(folder / "stylerun/preferences.json.tmp"));
}

TEST_F(PreferencesTest, AFileOverTheSizeLimitIsRefusedAndKeptAside) {
  std::filesystem::create_directories(file.parent_path());
  // Valid JSON padded with spaces, so its size is the only reason to refuse it. The padding alone
  // equals the limit, and the text around it goes past.
  std::string text = "{\"LevelIndex\": 4, \"pad\": 0";
  text += std::string(Preferences::MAX_FILE_SIZE, ' ');
  text += "}";
  TempFolder::Write(file, text);
  Preferences prefs(file);
  EXPECT_FALSE(prefs.HasKey("LevelIndex"));
  EXPECT_TRUE(log.Contains("over the limit of 1048576")) << log.Entries()[0].message;
  std::vector<std::filesystem::path> copies = DamagedCopies();
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(std::filesystem::file_size(copies[0]), text.size());
}

TEST_F(PreferencesTest, ManyKeysRoundTripInTheSameText) {
  // Close to the size limit: tens of thousands of keys, and keys that need escaping.
  std::map<std::string, int> expected;
  {
    Preferences prefs(file);
    for (int i = 0; i < 40000; ++i) {
      // 7919 shares no factor with 40000, so the keys run through 0 to 39999 exactly once each,
      // out of order: i = 1 gives key-7919 and i = 6 gives key-7514. The product stays below 317
      // million, well within int.
      std::string key = "key-" + std::to_string(i * 7919 % 40000);
      prefs.SetInt(key, i - 20000);
      expected[key] = i - 20000;
    }
    for (const char* key : {"quote \" back \\ slash", "tab\tnew\nline", "caf\u00e9 \u2603", ""}) {
      prefs.SetInt(key, 5);
      expected[key] = 5;
    }
    prefs.SetInt("min", std::numeric_limits<int>::min());
    prefs.SetInt("max", std::numeric_limits<int>::max());
    expected["min"] = std::numeric_limits<int>::min();
    expected["max"] = std::numeric_limits<int>::max();
    ASSERT_TRUE(prefs.Save());
  }
  std::string saved = TempFolder::Read(file);
  // The saved text has to stay under the limit, as the next load would refuse a larger file.
  EXPECT_LT(saved.size(), Preferences::MAX_FILE_SIZE);
  log.Clear();
  Preferences again(file);
  EXPECT_TRUE(log.Entries().empty());
  for (const auto& [key, value] : expected) ASSERT_EQ(again.GetInt(key, 123), value) << key;
  // key-0 was stored for i = 0 with the value -20000, so changing it and setting it back, then
  // deleting a key that is not there, must give the same text byte for byte.
  again.SetInt("key-0", 1);
  again.SetInt("key-0", -20000);
  again.DeleteKey("absent");
  EXPECT_TRUE(again.Save());
  EXPECT_EQ(TempFolder::Read(file), saved);
}

TEST_F(PreferencesTest, TheFileIsIndentedJsonWithSortedKeys) {
  {
    Preferences prefs(file);
    prefs.SetInt("b", -2);
    prefs.SetInt("a", 1);
    ASSERT_TRUE(prefs.Save());
  }
  EXPECT_EQ(TempFolder::Read(file), "{\n  \"a\": 1,\n  \"b\": -2\n}\n");
  Preferences prefs(file);
  prefs.DeleteKey("a");
  prefs.DeleteKey("b");
  ASSERT_TRUE(prefs.Save());
  // Deleting the last key writes an empty object; the file itself stays.
  EXPECT_EQ(TempFolder::Read(file), "{}\n");
}

TEST_F(PreferencesTest, ATemporaryFileLeftByAnUnfinishedSaveIsRemovedAndNeverRead) {
  std::filesystem::path temp = folder / "stylerun/preferences.json.tmp";
  std::filesystem::create_directories(file.parent_path());
  TempFolder::Write(file, "{\"LevelIndex\": 1}");
  // The two files hold different values, so reading the wrong one would show as 9 instead of 1.
  TempFolder::Write(temp, "{\"LevelIndex\": 9}");
  {
    Preferences prefs(file);
    EXPECT_EQ(prefs.GetInt("LevelIndex"), 1);
    EXPECT_FALSE(std::filesystem::exists(temp));
    EXPECT_TRUE(log.Contains("removed \"" + temp.string() + "\"")) << log.Entries().size();
  }
  // Without a preferences file, the temporary one is not taken for it either.
  std::filesystem::remove(file);
  TempFolder::Write(temp, "{\"LevelIndex\": 9}");
  EXPECT_FALSE(Preferences(file).HasKey("LevelIndex"));
  EXPECT_FALSE(std::filesystem::exists(temp));
}

TEST_F(PreferencesTest, ATemporaryFileASaveIsStillWritingIsLeftAlone) {
  std::filesystem::path temp = folder / "stylerun/preferences.json.tmp";
  std::filesystem::create_directories(file.parent_path());
  TempFolder::Write(temp, "{\"LevelIndex\": 9}");
  // A flock belongs to the open file, not to the process, so a lock taken here blocks a
  // Preferences in this same process just as another run would. Read access is enough to take it.
  int fd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);  // as a save in another run holds it
  {
    Preferences prefs(file);
    EXPECT_FALSE(prefs.HasKey("LevelIndex"));
    EXPECT_TRUE(std::filesystem::exists(temp));
    prefs.SetInt("LevelIndex", 2);
    EXPECT_FALSE(prefs.Save()) << "two saves at once: the later one gives way";
    // The save that gives way must not have emptied or changed the file before finding it locked.
    EXPECT_EQ(TempFolder::Read(temp), "{\"LevelIndex\": 9}");
  }
  ::close(fd);
  // Closing the descriptor released the lock, so the same file now counts as a leftover and
  // loading removes it.
  EXPECT_FALSE(Preferences(file).HasKey("LevelIndex"));
  EXPECT_FALSE(std::filesystem::exists(temp));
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
  // The failed save has not touched the real file, which still holds the value from the first
  // save.
  EXPECT_EQ(Preferences(file).GetInt("LevelIndex"), 1);
  std::filesystem::remove(folder / "stylerun/preferences.json.tmp");
  // No key is set again before this call: a failed save keeps the change pending, so saving once
  // more is enough to write it.
  EXPECT_TRUE(prefs.Save());
  EXPECT_EQ(Preferences(file).GetInt("LevelIndex"), 2);
}

// The save hook hears exactly what reached the file, and only saves that did.
TEST_F(PreferencesTest, TheSaveHookHearsTheTextOfEachSaveThatReachedTheFile) {
  Preferences prefs(file);
  std::vector<std::string> heard;
  prefs.OnSaved([&](const std::string& text) { heard.push_back(text); });
  prefs.SetInt("LevelIndex", 3);
  EXPECT_TRUE(prefs.Save());
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0], TempFolder::Read(file));
  EXPECT_TRUE(prefs.Save());  // nothing changed: nothing written, nothing heard
  EXPECT_EQ(heard.size(), 1u);
  prefs.SetInt("LevelIndex", 4);
  std::filesystem::create_directory(folder / "stylerun/preferences.json.tmp");  // blocks the temporary file
  EXPECT_FALSE(prefs.Save());
  EXPECT_EQ(heard.size(), 1u);
  std::filesystem::remove(folder / "stylerun/preferences.json.tmp");
  // The value 4 is still pending from the failed save. Deleting the key replaces it, so the hook
  // hears "{}" next and never a text with 4.
  prefs.DeleteKey("LevelIndex");
  EXPECT_TRUE(prefs.Save());
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[1], "{}\n");
  EXPECT_EQ(TempFolder::Read(file), "{}\n");
}

TEST_F(PreferencesTest, TheDefaultFileIsInTheUsersDataFolderAndTheDriverSavesAtShutdown) {
  const char* old = std::getenv("XDG_DATA_HOME");
  // Copied at once, because the setenv below may invalidate what getenv returned. Afterwards the
  // old pointer serves only to tell an unset variable from an empty one.
  std::string saved = old ? old : "";
  ::setenv("XDG_DATA_HOME", folder.Path().c_str(), 1);
  {
    // The variable is already set when the module is added, so the default path falls inside the
    // temporary folder. Nothing here calls Save: the driver going out of scope has to do it.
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
  // The default of 1 differs from the stored 0, so a file that was not written would fail here.
  EXPECT_EQ(Preferences(file).GetInt("vibrationON", 1), 0);
}

}  // namespace
