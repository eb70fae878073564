// Replays: what recording costs a frame of the bot's play (at most 3 %), the bytes a frame of
// play takes in the file (at most 64), and replaying headless against the bot playing the
// same frames (replaying needs no bot, so it is at least as fast). Each run plays the first
// level's first 1200 frames (20 s at 60 a second: the steering, doors, drinks and obstacles,
// and the level's end) from a fresh session; making the session is not timed. The sessions run
// their jobs on the calling thread, whose processor time is measured: what recording adds is
// the caller's work, and job workers spinning between a frame's bursts would only add noise.
//
// On the shared machines these run on, a run of 12 ms takes up to a quarter more or less from
// one second to the next, far more than the 3 % measured. So each figure is taken run by run:
// every pair plays the two sides one after the other (alternating which goes first) and its
// ratio is one value; the figure is the median of the pairs' ratios, with their extremes.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/stylerun/autoplay_bot.h"
#include "app/stylerun/game_session.h"
#include "app/stylerun/run_recorder.h"
#include "app/stylerun/run_replayer.h"
#include "app/stylerun/scratch_folder.h"
#include "support/ratio_report.h"

namespace {

constexpr int FRAMES = 1200;
constexpr float FRAME = 1.0f / 60.0f;
constexpr int PAIRS = 31;

double ThreadSeconds() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

app::SessionSettings Settings(const app::ScratchFolder& scratch) {
  app::SessionSettings settings;
  settings.dataDir = STYLERUN_DATA_DIR;
  settings.preferencesFile = scratch.Path() / "preferences.json";
  settings.analytics.eventLog = scratch.Path() / "analytics.jsonl";
  settings.jobWorkers = 0;
  return settings;
}

struct Run {
  double seconds = 0.0;  // the frames' processor time
  uint64_t bytes = 0;    // written to the recording
};

// The bot's run, recorded to `file` when it is given.
Run PlayBot(const std::filesystem::path& file) {
  app::ScratchFolder scratch;
  app::SessionSettings settings = Settings(scratch);
  auto start = app::ReadStartingPreferences(settings.preferencesFile, 0);
  auto session = std::make_unique<app::GameSession>(settings, nullptr, nullptr);
  std::unique_ptr<app::RunRecorder> recorder;
  if (!file.empty()) {
    recorder = std::make_unique<app::RunRecorder>(file, *session, settings.dataDir, settings.seed, start,
                                                  app::RecordedBy::Bot);
  }
  app::AutoplayBot bot(session->Driver(), session->Data(), 1, settings.seed);
  bot.SetRecorder(recorder.get());
  Run run;
  double began = ThreadSeconds();
  for (int frame = 0; frame < FRAMES; ++frame) {
    bot.BeforeFrame(FRAME);
    session->Step(FRAME);
    if (recorder) recorder->AfterFrame(FRAME);
  }
  run.seconds = ThreadSeconds() - began;
  run.bytes = recorder ? recorder->BytesWritten() : 0;
  return run;
}

// The recording in `file` played back headless; nothing when it does not match.
std::optional<double> Replay(const std::filesystem::path& file) {
  std::string error;
  std::optional<app::ReplayReader> reader = app::ReplayReader::Open(file, error);
  if (!reader) return std::nullopt;
  app::ScratchFolder scratch;
  app::SessionSettings settings = app::ReplaySessionSettings(reader->Header(), STYLERUN_DATA_DIR, scratch);
  settings.jobWorkers = 0;
  auto session = std::make_unique<app::GameSession>(settings, nullptr, nullptr);
  app::RunReplayer replayer(*session, *reader);
  double began = ThreadSeconds();
  for (int frame = 0; frame < FRAMES && replayer.StepFrame(); ++frame) {
  }
  double seconds = ThreadSeconds() - began;
  if (replayer.Outcome().verdict != app::ReplayOutcome::Verdict::Matched) return std::nullopt;
  return seconds;
}

void BM_RecordingPairs(benchmark::State& state) {
  app::ScratchFolder files;
  std::filesystem::path file = files.Path() / "run.srr";
  int pair = 0;
  for (auto _ : state) {
    bool recordedFirst = pair++ % 2 == 1;
    Run recorded;
    Run plain;
    if (recordedFirst) recorded = PlayBot(file);
    plain = PlayBot({});
    if (!recordedFirst) recorded = PlayBot(file);
    bench::ReportValue("a frame of the bot's play, recorded, against the same unrecorded (run by run)",
                       recorded.seconds / plain.seconds, 1.03, "x");
  }
}
BENCHMARK(BM_RecordingPairs)->Iterations(PAIRS)->Unit(benchmark::kMillisecond);

void BM_ReplayPairs(benchmark::State& state) {
  app::ScratchFolder files;
  std::filesystem::path file = files.Path() / "run.srr";
  Run recorded = PlayBot(file);
  // The frames of play: the header (the data folder's file list) is paid once a run.
  std::string error;
  uint64_t header = 0;
  if (auto reader = app::ReplayReader::Open(file, error)) header = app::ReplayWriter::Header(reader->Header()).size();
  bench::ReportValue("replay file bytes per frame of the bot's play",
                     static_cast<double>(recorded.bytes - header) / FRAMES, 64.0, "bytes");
  int pair = 0;
  for (auto _ : state) {
    bool replayFirst = pair++ % 2 == 1;
    std::optional<double> replayed;
    if (replayFirst) replayed = Replay(file);
    Run bot = PlayBot({});
    if (!replayFirst) replayed = Replay(file);
    if (!replayed) {
      state.SkipWithError("the replay differs");
      return;
    }
    bench::ReportValue("replaying headless against the bot playing the same frames (run by run)",
                       *replayed / bot.seconds, 1.0, "x");
  }
}
BENCHMARK(BM_ReplayPairs)->Iterations(PAIRS)->Unit(benchmark::kMillisecond);

}  // namespace

BENCH_RATIO_MAIN();
