// Replays: what recording costs a frame of the bot's play (at most 3 %), the bytes a frame of
// play takes in the file (at most 64), and replaying headless against the bot playing the
// same frames (replaying needs no bot, so it is at least as fast). Each run plays the first
// level's first 1200 frames (20 s at 60 a second: the steering, doors, drinks and obstacles,
// and the level's end) from a fresh session; making the session is not timed.
#include <benchmark/benchmark.h>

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

app::SessionSettings Settings(const app::ScratchFolder& scratch) {
  app::SessionSettings settings;
  settings.dataDir = STYLERUN_DATA_DIR;
  settings.preferencesFile = scratch.Path() / "preferences.json";
  settings.analytics.eventLog = scratch.Path() / "analytics.jsonl";
  return settings;
}

// The bot's run, recorded to `file` when it is given; the bytes written. Only the frames are
// timed, when `state` is given.
uint64_t PlayBot(benchmark::State* state, const std::filesystem::path& file) {
  if (state) state->PauseTiming();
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
  if (state) state->ResumeTiming();
  for (int frame = 0; frame < FRAMES; ++frame) {
    bot.BeforeFrame(FRAME);
    session->Step(FRAME);
    if (recorder) recorder->AfterFrame(FRAME);
  }
  if (state) state->PauseTiming();
  uint64_t bytes = recorder ? recorder->BytesWritten() : 0;
  recorder.reset();
  session.reset();
  if (state) state->ResumeTiming();
  return bytes;
}

void BM_Autoplay(benchmark::State& state) {
  for (auto _ : state) PlayBot(&state, {});
}
// A game session's work runs on the job system's workers too.
BENCHMARK(BM_Autoplay)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_AutoplayRecorded(benchmark::State& state) {
  app::ScratchFolder files;
  uint64_t bytes = 0;
  for (auto _ : state) bytes = PlayBot(&state, files.Path() / "run.srr");
  state.counters["bytes_per_frame"] = static_cast<double>(bytes) / FRAMES;
}
BENCHMARK(BM_AutoplayRecorded)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_ReplayHeadless(benchmark::State& state) {
  app::ScratchFolder files;
  std::filesystem::path file = files.Path() / "run.srr";
  uint64_t bytes = PlayBot(nullptr, file);
  // The frames of play: the header (the data folder's file list) is paid once a run.
  std::string error;
  uint64_t header = 0;
  if (auto reader = app::ReplayReader::Open(file, error)) header = app::ReplayWriter::Header(reader->Header()).size();
  bench::ReportValue("replay file bytes per frame of the bot's play", static_cast<double>(bytes - header) / FRAMES,
                     64.0, "bytes");
  for (auto _ : state) {
    state.PauseTiming();
    std::optional<app::ReplayReader> reader = app::ReplayReader::Open(file, error);
    app::ScratchFolder scratch;
    auto session = std::make_unique<app::GameSession>(app::ReplaySessionSettings(reader->Header(), STYLERUN_DATA_DIR, scratch),
                                                      nullptr, nullptr);
    app::RunReplayer replayer(*session, *reader);
    state.ResumeTiming();
    for (int frame = 0; frame < FRAMES && replayer.StepFrame(); ++frame) {
    }
    state.PauseTiming();
    if (replayer.Outcome().verdict != app::ReplayOutcome::Verdict::Matched) state.SkipWithError("the replay differs");
    session.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ReplayHeadless)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace

BENCH_FIGURE("a frame of the bot's play, recorded, against the same unrecorded", "BM_AutoplayRecorded", "BM_Autoplay",
             1.03);
BENCH_FIGURE("replaying headless against the bot playing the same frames", "BM_ReplayHeadless", "BM_Autoplay", 1.0);
BENCH_RATIO_MAIN();
