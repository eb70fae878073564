// Recorded runs of the shipped game played back: a bot's run replays with every state as
// recorded, at even and uneven frame steps and whatever the job system's worker count; a
// changed data file, another format version, a cut or damaged file and edited states are
// refused or reported at the right frame; a run killed mid-level replays up to its end.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/stylerun/replay_fixture.h"
#include "app/stylerun/run_replayer.h"

namespace {

namespace fs = std::filesystem;
using app::ReplayOutcome;
using Verdict = ReplayOutcome::Verdict;

ReplayOutcome Replay(const fs::path& file, const fs::path& dataDir = STYLERUN_DATA_DIR, bool anyway = false,
                     int workers = -1) {
  return app::ReplayHeadless(file, dataDir, anyway, workers);
}

// The frames of a recording read back, to be written again with a change.
struct Decoded {
  app::ReplayHeader header;
  std::vector<app::ReplayReader::Record> records;
};

// Reads until the end record, which is kept, or until a cut or broken one, which is not. A file
// that does not open fails the test without stopping it, as ASSERT cannot be used in a function
// that returns a value; the caller then gets an empty result.
Decoded Decode(const fs::path& file) {
  std::string error;
  std::optional<app::ReplayReader> reader = app::ReplayReader::Open(file, error);
  EXPECT_TRUE(reader) << error;
  Decoded d;
  if (!reader) return d;
  d.header = reader->Header();
  for (;;) {
    app::ReplayReader::Record r = reader->Next();
    if (r.kind == app::ReplayReader::Kind::Cut || r.kind == app::ReplayReader::Kind::Broken) break;
    d.records.push_back(r);
    if (r.kind == app::ReplayReader::Kind::End) break;
  }
  return d;
}

// One writer encodes all the frames in their recorded order, while the header, state and end
// records come from static functions that need no writer. Records of any other kind are dropped.
void Encode(const Decoded& d, const fs::path& file) {
  app::ReplayWriter writer;
  std::string bytes = app::ReplayWriter::Header(d.header);
  for (const app::ReplayReader::Record& r : d.records) {
    switch (r.kind) {
      case app::ReplayReader::Kind::Frame: bytes += writer.Frame(r.frame); break;
      case app::ReplayReader::Kind::State: bytes += app::ReplayWriter::State(r.frameNumber, r.state); break;
      case app::ReplayReader::Kind::End: bytes += app::ReplayWriter::End(r.frameNumber); break;
      default: break;
    }
  }
  test::TempFolder::Write(file, bytes);
}

// One level of the bot's play, shared by the tests that change a recording: recorded once.
class ReplayTest : public ::testing::Test {
 protected:
  // The folder comes first because the recording is written into it, and it stays until the whole
  // suite is done, as the tests read the file again and again.
  static void SetUpTestSuite() {
    folder_ = new test::TempFolder;
    level_ = new test::Recording(test::RecordBot(*folder_, "level.srr", {}));
  }
  static void TearDownTestSuite() {
    delete level_;
    delete folder_;
  }
  static const test::Recording& Level() { return *level_; }

  // Each test's own folder, apart from the shared one, so changed copies never overwrite the
  // recording the other tests use.
  test::TempFolder folder;

 private:
  static inline test::TempFolder* folder_ = nullptr;
  static inline test::Recording* level_ = nullptr;
};

TEST_F(ReplayTest, ABotRunOfTwoLevelsReplaysWithEveryStateAsRecordedInAtMost64BytesAFrame) {
  test::Recording run = test::RecordBot(folder, "two.srr", {.levels = 2});
  ASSERT_EQ(run.lines.size(), 2u);
  ReplayOutcome outcome = Replay(run.file);
  EXPECT_EQ(outcome.verdict, Verdict::Matched) << outcome.message;
  EXPECT_TRUE(outcome.complete);
  EXPECT_EQ(outcome.frames, run.frameEnds.size());
  // Rounds up, since a finished recording also has a state for a last, incomplete interval. Were
  // the interval 100, a run of 250 frames would have (250 + 99) / 100 = 3 states.
  EXPECT_EQ(outcome.statesChecked, (run.frameEnds.size() + app::RunRecorder::STATE_INTERVAL - 1) /
                                       app::RunRecorder::STATE_INTERVAL);
  // The end of the first frame also counts the header before it, so the measure starts there and
  // covers one frame fewer than the run has.
  uint64_t inPlay = run.frameEnds.back() - run.frameEnds.front();
  EXPECT_LE(static_cast<double>(inPlay) / static_cast<double>(run.frameEnds.size() - 1), 64.0);
}

TEST_F(ReplayTest, ARunAtUnevenFrameStepsReplaysTheSame) {
  // Frame times of a phone that stutters: 60, 30 and 90 frames a second and a slow one.
  const float steps[] = {1.0f / 60.0f, 1.0f / 30.0f, 1.0f / 90.0f, 0.047f, 1.0f / 60.0f, 0.0131f};
  // The step follows from the frame's number and not from a clock, so the run recorded here is the
  // same each time the test runs.
  test::Recording run =
      test::RecordBot(folder, "uneven.srr", {.step = [&](int frame) { return steps[(frame * 7 + frame / 5) % 6]; }});
  ASSERT_EQ(run.lines.size(), 1u);
  ReplayOutcome outcome = Replay(run.file);
  EXPECT_EQ(outcome.verdict, Verdict::Matched) << outcome.message;
  EXPECT_TRUE(outcome.complete);
  EXPECT_EQ(outcome.frames, run.frameEnds.size());
}

TEST_F(ReplayTest, TheJobSystemsWorkerCountChangesNothing) {
  ReplayOutcome several = Replay(Level().file, STYLERUN_DATA_DIR, false, 4);
  EXPECT_EQ(several.verdict, Verdict::Matched) << several.message;
  EXPECT_TRUE(several.complete);
  // The frame limit ends this recording at 1200 frames, and the check below expects exactly that
  // many. Two levels are asked for so that the bot is not done before the limit.
  test::Recording oneWorker = test::RecordBot(folder, "one-worker.srr", {.levels = 2, .maxFrames = 1200, .jobWorkers = 1});
  ReplayOutcome replayed = Replay(oneWorker.file, STYLERUN_DATA_DIR, false, 6);
  EXPECT_EQ(replayed.verdict, Verdict::Matched) << replayed.message;
  EXPECT_EQ(replayed.frames, 1200u);
}

TEST_F(ReplayTest, AReplayOfChangedDataIsRefusedNamingTheFileUnlessAskedToPlayAnyway) {
  fs::path data = folder / "data";
  fs::copy(STYLERUN_DATA_DIR, data, fs::copy_options::recursive);
  test::Recording run = test::RecordBot(folder, "data.srr", {.maxFrames = 300, .dataDir = data});
  std::string level = test::TempFolder::Read(data / "levels/level-02.json");
  // The file is changed only after the recording has been made from the folder. The added newline
  // leaves the JSON's meaning as it was, so the replay is refused for the file's contents alone,
  // and when played anyway it still matches while the message keeps naming the file.
  test::TempFolder::Write(data / "levels/level-02.json", level + "\n");

  ReplayOutcome refused = Replay(run.file, data);
  EXPECT_EQ(refused.verdict, Verdict::Refused);
  EXPECT_NE(refused.message.find("data file levels/level-02.json differs"), std::string::npos) << refused.message;
  EXPECT_NE(refused.message.find("--replay-anyway"), std::string::npos) << refused.message;
  EXPECT_EQ(refused.message.find("build: "), std::string::npos) << "the build is the same";

  ReplayOutcome anyway = Replay(run.file, data, true);
  EXPECT_EQ(anyway.verdict, Verdict::Matched) << anyway.message;
  EXPECT_NE(anyway.message.find("level-02.json differs"), std::string::npos) << anyway.message;
}

TEST_F(ReplayTest, AnotherFormatVersionIsRefusedByItsNumber) {
  struct Case {
    uint16_t version;
    const char* says;
  };
  for (Case c : {Case{0, "replay format version 0 is older than the version 1"},
                 Case{2, "replay format version 2 is newer than the version 1"}}) {
    std::string bytes = test::TempFolder::Read(Level().file);
    // The version is stored in two bytes from offset 8, the low one first: version 2 becomes the
    // bytes 2 and 0. The rest of the file stays as recorded.
    bytes[8] = static_cast<char>(c.version & 0xff);
    bytes[9] = static_cast<char>(c.version >> 8);
    fs::path file = folder / "version.srr";
    test::TempFolder::Write(file, bytes);
    ReplayOutcome outcome = Replay(file);
    EXPECT_EQ(outcome.verdict, Verdict::Refused);
    EXPECT_NE(outcome.message.find(c.says), std::string::npos) << outcome.message;
  }
}

TEST_F(ReplayTest, ACutOrDamagedReplayPlaysItsWholeFramesAndSaysWhereItStops) {
  const std::vector<uint64_t>& ends = Level().frameEnds;
  // The rows below reach up to ends[399], the end of frame 400, and need the recording to go on
  // after it.
  ASSERT_GT(ends.size(), 400u);
  std::string bytes = test::TempFolder::Read(Level().file);
  constexpr int CUT = -1;
  struct Case {
    const char* name;
    std::size_t keep;      // bytes kept
    int damage;            // written over the byte at `keep` instead of cutting there; CUT: cut
    Verdict verdict;
    uint64_t frames;
    const char* says;
  };
  // Since ends[k] is the end of frame k + 1, a cut at ends[299] leaves 300 whole frames, and one
  // two bytes later adds only a piece of frame 301, which is not played. Frame 400 is followed by
  // its state record, so losing that record's last 5 bytes still leaves 400 frames. The byte at
  // ends[149] is the tag of the next record: an X there, 88 in ASCII, is no known kind and counts
  // as damage, while a 0 reads as the place where the recording stops.
  const Case cases[] = {
      {"in the header", 20, CUT, Verdict::Refused, 0, "ends inside its header"},
      {"between frames", ends[299], CUT, Verdict::Matched, 300, "ends without its end record"},
      {"inside a frame", ends[299] + 2, CUT, Verdict::Matched, 300, "ends inside a record"},
      {"inside a state record", ends[399] - 5, CUT, Verdict::Matched, 400, "ends inside a record"},
      // A kill between a record's body and its tag: the recorder stores the tag last.
      {"a record whose tag was not stored", ends[299], 0, Verdict::Matched, 300, "ends without its end record"},
      {"a record of no kind", ends[149], 'X', Verdict::Damaged, 150, "a record of unknown kind 88"},
  };
  for (const Case& c : cases) {
    // A damaged case keeps the file at its full length and changes a single byte, so what follows
    // that byte is still there to be misread.
    std::string changed = bytes.substr(0, c.damage == CUT ? c.keep : bytes.size());
    if (c.damage != CUT) changed[c.keep] = static_cast<char>(c.damage);
    fs::path file = folder / "cut.srr";
    test::TempFolder::Write(file, changed);
    ReplayOutcome outcome = Replay(file);
    EXPECT_EQ(outcome.verdict, c.verdict) << c.name << ": " << outcome.message;
    EXPECT_EQ(outcome.frames, c.frames) << c.name;
    EXPECT_FALSE(outcome.complete) << c.name;
    EXPECT_NE(outcome.message.find(c.says), std::string::npos) << c.name << ": " << outcome.message;
  }
}

TEST_F(ReplayTest, AnEditedStateIsReportedAtItsFrameNamingThePartThatDiffers) {
  Decoded original = Decode(Level().file);
  struct Case {
    const char* part;
    void (*edit)(app::GameState&);
  };
  // Each edit touches one part of the state, and by little: the position moves by a thousandth,
  // the style has its lowest bit flipped. That shows both that small differences are noticed and
  // that they are put down to the right part.
  const Case cases[] = {
      {"character position", [](app::GameState& s) { s.position.x += 0.001f; }},
      {"character rotation", [](app::GameState& s) { s.rotation.w = -s.rotation.w; }},
      {"energy", [](app::GameState& s) { s.energy -= 1.0f; }},
      {"fighting style", [](app::GameState& s) { s.style ^= 1u; }},
      {"level index", [](app::GameState& s) { ++s.levelIndex; }},
      {"random generator", [](app::GameState& s) { ++s.random; }},
      {"live objects", [](app::GameState& s) { ++s.liveObjects; }},
  };
  const uint64_t editedFrame = 600;  // in play: the runner has left its start
  for (const Case& c : cases) {
    // Starts from a fresh copy, or the edits of earlier rows would add up and more than one part
    // would differ.
    Decoded d = original;
    for (app::ReplayReader::Record& r : d.records) {
      // The frame must be one that has a state record. If none did, nothing would be edited, the
      // replay would match and the verdict check below would fail.
      if (r.kind == app::ReplayReader::Kind::State && r.frameNumber == editedFrame) c.edit(r.state);
    }
    fs::path file = folder / "edited.srr";
    Encode(d, file);
    ReplayOutcome outcome = Replay(file);
    EXPECT_EQ(outcome.verdict, Verdict::Differs) << c.part;
    EXPECT_EQ(outcome.frame, editedFrame) << c.part;
    EXPECT_NE(outcome.message.find("frame 600 ("), std::string::npos) << outcome.message;
    EXPECT_NE(outcome.message.find(std::string("\n  ") + c.part + ": recorded"), std::string::npos) << outcome.message;
    // Every differing part has its own indented line in the message. Searching on from just after
    // the first must find no second one.
    EXPECT_EQ(outcome.message.find("\n  ", outcome.message.find("\n  ") + 1), std::string::npos)
        << c.part << ": only that part differs\n" << outcome.message;
  }
}

// The kill comes from the recording process itself at a chosen frame, so where the
// recording ends is known without waiting for anything.
TEST_F(ReplayTest, ARunKilledMidLevelReplaysUpToWhereItEnds) {
  constexpr int KILLED_AFTER = 777;  // in the second level
  fs::path file = folder / "killed.srr";
  // The child works on its own copy of the test's objects but on the same folder on disk. Neither
  // SIGKILL nor _exit runs destructors, so the child cannot delete the folder the parent reads
  // from afterwards.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    test::RecordBot(folder, "killed.srr", {.levels = 2, .afterFrame = [](int frame) {
                      // The callback gets the frame's index from 0 and runs after the recorder has
                      // stored that frame, so the kill at index 776 leaves 777 frames in the file.
                      // SIGKILL cannot be caught, so nothing gets to finish the recording.
                      if (frame + 1 == KILLED_AFTER) ::kill(::getpid(), SIGKILL);
                    }});
    ::_exit(3);  // not reached
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // An exit status of 3 instead of the signal would mean the run was over before it reached the
  // chosen frame.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
  ReplayOutcome outcome = Replay(file);
  EXPECT_EQ(outcome.verdict, Verdict::Matched) << outcome.message;
  EXPECT_FALSE(outcome.complete);
  EXPECT_EQ(outcome.frames, static_cast<uint64_t>(KILLED_AFTER));
  // Rounds down, unlike a finished run: the killed one never got to write a state for its last,
  // incomplete interval.
  EXPECT_EQ(outcome.statesChecked, static_cast<uint64_t>(KILLED_AFTER / app::RunRecorder::STATE_INTERVAL));
}

TEST_F(ReplayTest, ReplayingIsRefusedForAFileThatIsNoReplay) {
  struct Case {
    const char* bytes;
    const char* says;
  };
  for (Case c : {Case{"", "not a stylerun replay"}, Case{"{\"levels\": 1}", "not a stylerun replay"}}) {
    fs::path file = folder / "other.srr";
    test::TempFolder::Write(file, c.bytes);
    ReplayOutcome outcome = Replay(file);
    EXPECT_EQ(outcome.verdict, Verdict::Refused);
    EXPECT_NE(outcome.message.find(c.says), std::string::npos) << outcome.message;
  }
  // A file that is not there gets a message of its own, so it is not mistaken for an empty one.
  ReplayOutcome missing = Replay(folder / "none.srr");
  EXPECT_EQ(missing.verdict, Verdict::Refused);
  EXPECT_NE(missing.message.find("cannot read"), std::string::npos) << missing.message;
}

}  // namespace
