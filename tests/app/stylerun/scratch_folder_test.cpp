// The scratch folder of a run that keeps its files out of the player's: where it is made when
// $TMPDIR is no use, what a run does without one, and the folders killed runs leave behind.
#include "app/stylerun/scratch_folder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>

#include "app/stylerun/tmpdir_scope.h"
#include "engine/core/log.h"
#include "support/temp_folder.h"

namespace {

using app::ScratchFolder;
using test::TempFolder;
using test::TmpdirScope;

// The pid of a process that has ended, as a killed run's is.
pid_t EndedProcess() {
  // Both processes return from this call: the child sees 0 and the parent sees the child's pid,
  // which is the number the tests need.
  pid_t child = ::fork();
  // _exit rather than exit, so the child leaves without running the exit handlers or flushing the
  // output buffers it copied from the test process.
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  // The wait has reaped the child, so its number no longer names even a zombie, which a probe by
  // signal would still find.
  return child;
}

// Lays out a folder as a run leaves it; without a pid the pid file is left out. Missing parents
// are made too, which "elsewhere/stylerun-linked" relies on.
void MakeScratch(const std::filesystem::path& folder, std::optional<pid_t> pid) {
  std::filesystem::create_directories(folder);
  TempFolder::Write(folder / "preferences.json", "{}");
  if (pid) TempFolder::Write(folder / ScratchFolder::PID_FILE, std::to_string(*pid) + "\n");
}

TEST(ScratchFolderTest, ATmpdirThatTakesNoFolderFallsBackToTmpWithAWarning) {
  TempFolder folder;
  TempFolder::Write(folder / "a-file", "");
  // Three ways to be no use: a path that does not exist, a directory that takes no new folder, and
  // a plain file.
  const std::string unusable[] = {(folder / "missing").string(), "/sys", (folder / "a-file").string()};
  for (const std::string& tmpdir : unusable) {
    TmpdirScope scope(tmpdir);
    engine::LogCapture log;
    std::filesystem::path made;
    {
      // The inner block ends the scratch folder's life before the last check, which expects its
      // destructor to have removed the folder; the path is kept outside for that.
      ScratchFolder scratch;
      made = scratch.Path();
      EXPECT_EQ(made.parent_path(), "/tmp") << tmpdir;
      EXPECT_TRUE(std::filesystem::is_directory(made)) << tmpdir;
      EXPECT_EQ(TempFolder::Read(made / ScratchFolder::PID_FILE), std::to_string(::getpid()) + "\n");
      EXPECT_EQ(log.Entries().size(), 1u) << tmpdir;
      EXPECT_TRUE(log.Contains("\"" + tmpdir + "\": ")) << tmpdir;
    }
    EXPECT_FALSE(std::filesystem::exists(made)) << tmpdir;
  }
}

TEST(ScratchFolderTest, AUsableTmpdirIsTakenWithoutAWord) {
  TempFolder folder;
  TmpdirScope scope(folder.Path().string());
  engine::LogCapture log;
  ScratchFolder scratch;
  EXPECT_EQ(scratch.Path().parent_path(), folder.Path());
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(scratch.Path().filename().string().rfind(ScratchFolder::PREFIX, 0), 0u);
  EXPECT_TRUE(log.Entries().empty());
}

TEST(ScratchFolderTest, WithNoPlaceForTheFolderTheRunSaysWhyAndExitsTwo) {
  TempFolder folder;
  std::filesystem::path missing = folder / "missing";
  // The constructor runs in a child process, since it ends the process. The pattern wants both
  // places named on stderr, in the order they were given.
  EXPECT_EXIT(ScratchFolder({missing, "/sys"}), ::testing::ExitedWithCode(ScratchFolder::EXIT_NO_SCRATCH_FOLDER),
              "cannot make a scratch folder.*" + missing.string() + "\": No such file.*\"/sys\": ");
}

TEST(ScratchFolderTest, TheFoldersOfRunsThatAreGoneAreRemovedByTheNextRun) {
  TempFolder place;
  const pid_t ended = EndedProcess();
  MakeScratch(place / "stylerun-killed", ended);
  MakeScratch(place / "stylerun-living", ::getpid());
  MakeScratch(place / "stylerun-oldest", std::nullopt);  // from before runs wrote their pid
  // With no pid to go by, age decides. The time is set back after the folder is filled, because
  // writing a file into it would make it new again.
  std::filesystem::last_write_time(place / "stylerun-oldest",
                                   std::filesystem::file_time_type::clock::now() - std::chrono::minutes(5));
  MakeScratch(place / "stylerun-newest", std::nullopt);  // a run that has only just made it
  MakeScratch(place / "stylerun-test-42-0", ended);         // not a scratch folder's name
  MakeScratch(place / "elsewhere/stylerun-linked", ended);
  // The link has a scratch folder's name and leads to an ended run's pid. Neither the link nor
  // what it points at may go, so the target's pid file is checked as well.
  std::filesystem::create_directory_symlink(place / "elsewhere/stylerun-linked", place / "stylerun-linker");
  {
    ScratchFolder next({place.Path()});
    EXPECT_FALSE(std::filesystem::exists(place / "stylerun-killed"));
    EXPECT_FALSE(std::filesystem::exists(place / "stylerun-oldest"));
    for (const char* kept : {"stylerun-living", "stylerun-newest", "stylerun-test-42-0", "stylerun-linker",
                             "elsewhere/stylerun-linked/pid"}) {
      EXPECT_TRUE(std::filesystem::exists(place / kept)) << kept;
    }
  }
  // Nothing is left to count: the constructor above took the stale folders and the destructor took
  // its own.
  EXPECT_EQ(ScratchFolder::RemoveStale(place.Path()), 0);
  std::filesystem::remove(place / "stylerun-living" / ScratchFolder::PID_FILE);
  // Only the pid changes, from this process to an ended one, and that alone turns the kept folder
  // into a stale one.
  TempFolder::Write(place / "stylerun-living" / ScratchFolder::PID_FILE, std::to_string(ended));
  EXPECT_EQ(ScratchFolder::RemoveStale(place.Path()), 1);
}

}  // namespace
