// RunReplayer: plays a recorded run back in a session. Each frame's touches go through a
// scripted touch source, its presses, clicks and level skips are done again before the
// frame, and the frame runs for the recorded time step; after every state record it
// compares the game's state with the recorded one and stops at the first frame that differs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "app/stylerun/game_session.h"
#include "app/stylerun/replay_file.h"

namespace engine {
class ScriptedTouchSource;
}  // namespace engine

namespace app {

class ScratchFolder;

struct ReplayOutcome {
  enum class Verdict {
    Matched,  // every state checked was as recorded, to the end or to where the recording was cut
    Differs,  // a state (or an input's target) differed: `frame` is the first such frame
    Damaged,  // a record could not be read
    Refused,  // not played: unreadable, or another build or data without --replay-anyway
  };
  Verdict verdict = Verdict::Matched;
  bool complete = false;         // the recording's end record was reached
  uint64_t frames = 0;           // frames played
  uint64_t statesChecked = 0;
  uint64_t frame = 0;            // Differs: the frame
  std::string message;           // what happened, for a person

  int ExitCode() const { return verdict == Verdict::Matched ? 0 : 1; }
};

// The replay's last line, "replay: " and the message (to stdout when it matched, else to
// stderr), as the desktop and the web program print it; returns the exit code.
int ReportReplay(const ReplayOutcome& outcome);

// The session settings that rebuild the recorded start: its seed and its starting
// preferences, written to a preferences file in `scratch`.
SessionSettings ReplaySessionSettings(const ReplayHeader& header, const std::filesystem::path& dataDir,
                                      const ScratchFolder& scratch);

class RunReplayer {
 public:
  // Adds its touch source to the session and puts the screen size back to the one a
  // recording starts with.
  RunReplayer(GameSession& session, ReplayReader& reader);

  // Plays the next frame; false once the replay is over (Outcome() says how).
  bool StepFrame();
  // Plays to the end, or to the first difference.
  const ReplayOutcome& Run();
  const ReplayOutcome& Outcome() const { return outcome_; }

  // The screen size the recording had at this point; for a watching window that applied
  // its own (it only changes the picture, the game keeps the recorded one).
  void ApplyRecordedScreenSize();

 private:
  bool Apply(const RecordedInput& input);
  void Check(const ReplayReader::Record& state);
  void Finish(ReplayOutcome::Verdict verdict, std::string message);
  // `frame` differs: an input that finds no target is the next frame's, a state the last one's.
  void Differ(uint64_t frame, std::string what);

  GameSession& session_;
  ReplayReader& reader_;
  engine::ScriptedTouchSource& script_;
  std::optional<ReplayReader::Record> pending_;
  StateProbe probe_;
  ReplayOutcome outcome_;
  int screenWidth_;
  int screenHeight_;
  bool over_ = false;
};

// Opens `file`, refuses a replay of another build or data unless `anyway`, and plays it
// headless. `jobWorkers` as in the engine's setup (-1: one per spare core).
ReplayOutcome ReplayHeadless(const std::filesystem::path& file, const std::filesystem::path& dataDir, bool anyway,
                             int jobWorkers = -1);

// The replay's header read and checked against this build and data: the reader, or nullopt
// with the outcome saying why it is refused. Differences that `anyway` lets through are
// added to `warnings`.
std::optional<ReplayReader> OpenReplay(const std::filesystem::path& file, const std::filesystem::path& dataDir,
                                       bool anyway, ReplayOutcome& refusal, std::string& warnings);

}  // namespace app
