#include "engine/platform/mapped_record_file.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/temp_folder.h"

using engine::MappedRecordFile;
using test::TempFolder;

namespace {

// Records of every length up to a few hundred bytes, each starting with its own tag.
std::string RecordNumber(int i) {
  std::string record(1, static_cast<char>('A' + i % 26));
  record.append(i % 300, 'x');
  return record;
}

TEST(MappedRecordFileTest, ClosingLeavesExactlyTheRecordsAppendedAcrossGrowth) {
  TempFolder folder;
  std::filesystem::path path = folder / "run.bin";
  std::string expected;
  {
    MappedRecordFile file(path);
    ASSERT_TRUE(file.IsOpen()) << file.Error();
    // Past several rounds of growth, and one record longer than the growth itself.
    for (int i = 0; expected.size() < 3 * MappedRecordFile::GROWTH; ++i) {
      std::string record = RecordNumber(i);
      ASSERT_TRUE(file.Append(record));
      expected += record;
    }
    std::string big = "B" + std::string(MappedRecordFile::GROWTH + 7, 'y');
    ASSERT_TRUE(file.Append(big));
    expected += big;
    EXPECT_EQ(file.Size(), expected.size());
    EXPECT_TRUE(file.Close()) << file.Error();
    EXPECT_FALSE(file.IsOpen());
    EXPECT_TRUE(file.Close()) << "closing again is harmless";
  }
  EXPECT_EQ(TempFolder::Read(path), expected);
}

// The process dies without closing: every record appended is in the file, followed by
// zero bytes where the room grown ahead of them was not used.
TEST(MappedRecordFileTest, AKilledWriterLeavesItsRecordsThenZeros) {
  TempFolder folder;
  std::filesystem::path path = folder / "killed.bin";
  std::string expected;
  for (int i = 0; i < 500; ++i) expected += RecordNumber(i);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    MappedRecordFile file(path);
    for (int i = 0; i < 500; ++i) file.Append(RecordNumber(i));
    ::kill(::getpid(), SIGKILL);
    ::_exit(3);  // not reached
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
  std::string bytes = TempFolder::Read(path);
  ASSERT_GT(bytes.size(), expected.size());
  EXPECT_EQ(bytes.substr(0, expected.size()), expected);
  EXPECT_EQ(bytes.find_first_not_of('\0', expected.size()), std::string::npos);
}

TEST(MappedRecordFileTest, AFileThatCannotBeWrittenNamesItselfAndTakesNothing) {
  TempFolder folder;
  MappedRecordFile file(folder / "no such folder" / "run.bin");
  EXPECT_FALSE(file.IsOpen());
  EXPECT_NE(file.Error().find("no such folder/run.bin"), std::string::npos) << file.Error();
  EXPECT_FALSE(file.Append("Frecord"));
  EXPECT_EQ(file.Size(), 0u);
}

}  // namespace

namespace {

// Held to a file size limit in a child process (as a full disk would stop it): the append
// that needs more room fails and says why, and the file keeps exactly what came before.
TEST(MappedRecordFileTest, AFileThatCannotGrowKeepsWhatWasAppendedAndSaysWhy) {
  TempFolder folder;
  std::filesystem::path path = folder / "limited.bin";
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{MappedRecordFile::GROWTH + 1000, MappedRecordFile::GROWTH + 1000};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(10);
    MappedRecordFile file(path);
    if (!file.IsOpen()) ::_exit(11);
    std::string record = "R" + std::string(99, 'x');
    uint64_t appended = 0;
    while (file.Append(record)) appended += record.size();
    bool said = file.Error().find("cannot grow") != std::string::npos &&
                file.Error().find("limited.bin") != std::string::npos;
    bool kept = std::filesystem::file_size(path) == appended && appended == file.Size() &&
                appended + record.size() > MappedRecordFile::GROWTH;
    ::_exit(said && kept && !file.IsOpen() ? 0 : 12);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 0) << "10: no limit, 11: not opened, 12: what was kept or said is wrong";
}

}  // namespace
