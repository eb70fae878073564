// Replays: what recording costs a frame of the bot's play (at most 3 %), the bytes a frame of
// play takes in the file (at most 64), and replaying headless against the bot playing the
// same frames (replaying needs no bot, so it is at least as fast). Each run plays the first
// level's first 1200 frames (20 s at 60 a second: the steering, doors, drinks and obstacles,
// and the level's end) from a fresh session; making the session is not timed. The sessions run
// their jobs on the calling thread, whose processor time is measured: what recording adds is
// the caller's work, and job workers spinning between a frame's bursts would only add noise.
//
// On the shared machines these run on, a run of 12 ms takes up to a quarter more or less from
// one run to the next, far more than the 3 % measured, and two runs one after the other
// gave ratios from 0.5 to 1.5. Page faults play no part (a recorded run takes three, its
// file's pages, a plain one none), and neither does when a run happens: two identical runs
// taking turns of 20 frames still differed by up to a third, the same way all through. What
// set them apart was the core each ran on: these are virtual cores, and how much of its
// physical core another guest takes stays with the core for a while. So the two sides of a
// pair run in two child processes (a game session is one process's, as the playtest's are)
// held to the same core, taking turns of 20 frames, each turn timed by its own thread's clock;
// which side is made first alternates. Two identical runs then agree within about 6 %; what
// is left is the process's own (where its memory landed), so the figure is the median of 61
// pairs' ratios, of fresh processes each, which moves by about 2 % from one program run to
// the next.
#include <benchmark/benchmark.h>

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "app/stylerun/autoplay_bot.h"
#include "app/stylerun/game_session.h"
#include "app/stylerun/run_recorder.h"
#include "app/stylerun/run_replayer.h"
#include "app/stylerun/scratch_folder.h"
#include "support/ratio_report.h"
#include "support/thread_clock.h"

namespace {

constexpr int FRAMES = 1200;
constexpr float FRAME = 1.0f / 60.0f;
constexpr int PAIRS = 61;

app::SessionSettings Settings(const app::ScratchFolder& scratch) {
  app::SessionSettings settings;
  settings.dataDir = STYLERUN_DATA_DIR;
  settings.preferencesFile = scratch.Path() / "preferences.json";
  settings.analytics.eventLog = scratch.Path() / "analytics.jsonl";
  settings.jobWorkers = 0;
  return settings;
}

// Plays a run frame by frame: false once it is over (or went wrong).
using Stepper = std::function<bool()>;
// Makes a side's run, in the process that plays it: its session and what steps it.
using Side = std::function<Stepper()>;

// The bot's run from a fresh session, recorded to `file` when it is given; the stepper owns them.
Stepper BotRun(const std::filesystem::path& file) {
  struct Play {
    app::ScratchFolder scratch;
    app::SessionSettings settings = Settings(scratch);
    std::vector<app::StartingPreference> start = app::ReadStartingPreferences(settings.preferencesFile, 0);
    std::unique_ptr<app::GameSession> session = std::make_unique<app::GameSession>(settings, nullptr, nullptr);
    std::unique_ptr<app::RunRecorder> recorder;
    std::unique_ptr<app::AutoplayBot> bot;
  };
  auto play = std::make_shared<Play>();
  if (!file.empty()) {
    play->recorder = std::make_unique<app::RunRecorder>(file, *play->session, play->settings.dataDir,
                                                        play->settings.seed, play->start, app::RecordedBy::Bot);
  }
  play->bot = std::make_unique<app::AutoplayBot>(play->session->Driver(), play->session->Data(), 1, play->settings.seed);
  play->bot->SetRecorder(play->recorder.get());
  return [play] {
    play->bot->BeforeFrame(FRAME);
    play->session->Step(FRAME);
    if (play->recorder) play->recorder->AfterFrame(FRAME);
    return true;
  };
}

// The recording in `file` played back headless; it stops at a frame that does not match.
Stepper ReplayRun(const std::filesystem::path& file) {
  struct Play {
    app::ScratchFolder scratch;
    std::unique_ptr<app::ReplayReader> reader;
    std::unique_ptr<app::GameSession> session;
    std::unique_ptr<app::RunReplayer> replayer;
  };
  auto play = std::make_shared<Play>();
  std::string error;
  std::optional<app::ReplayReader> reader = app::ReplayReader::Open(file, error);
  if (!reader) return [] { return false; };
  play->reader = std::make_unique<app::ReplayReader>(std::move(*reader));
  app::SessionSettings settings = app::ReplaySessionSettings(play->reader->Header(), STYLERUN_DATA_DIR, play->scratch);
  settings.jobWorkers = 0;
  play->session = std::make_unique<app::GameSession>(settings, nullptr, nullptr);
  play->replayer = std::make_unique<app::RunReplayer>(*play->session, *play->reader);
  return [play] {
    return play->replayer->StepFrame() && play->replayer->Outcome().verdict == app::ReplayOutcome::Verdict::Matched;
  };
}

// A side played in a child process held to `cpu` (any when negative), a turn of frames each
// time it is told to go.
class Child {
 public:
  static constexpr int TURN = 20;

  Child(const Side& side, int cpu) {
    int go[2];
    int done[2];
    if (::pipe(go) != 0 || ::pipe(done) != 0) return;
    std::fflush(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
      if (cpu >= 0) {
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(cpu, &set);
        ::sched_setaffinity(0, sizeof set, &set);
      }
      ::close(go[1]);
      ::close(done[0]);
      Serve(side, go[0], done[1]);
      ::_exit(0);
    }
    ::close(go[0]);
    ::close(done[1]);
    go_ = go[1];
    done_ = done[0];
  }
  ~Child() {
    if (pid_ <= 0) return;
    ::close(go_);  // the child's next read ends its run
    ::close(done_);
    ::waitpid(pid_, nullptr, 0);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // Plays a turn; its processor time, or nothing when the run went wrong or was over early.
  std::optional<double> Turn() {
    char c = 1;
    double seconds = -1.0;
    if (pid_ <= 0 || ::write(go_, &c, 1) != 1 || ::read(done_, &seconds, sizeof seconds) != sizeof seconds ||
        seconds < 0.0) {
      return std::nullopt;
    }
    return seconds;
  }

 private:
  static void Serve(const Side& side, int go, int done) {
    Stepper step = side();
    char c;
    while (::read(go, &c, 1) == 1) {
      double began = bench::ThreadSeconds();
      bool ok = true;
      for (int i = 0; i < TURN && ok; ++i) ok = step();
      double seconds = ok ? bench::ThreadSeconds() - began : -1.0;
      if (::write(done, &seconds, sizeof seconds) != sizeof seconds) break;
    }
  }

  pid_t pid_ = -1;
  int go_ = -1;
  int done_ = -1;
};

// The two sides' runs side by side on the core this process is on, turn about (which goes
// first alternating), `measuredFirst` saying which is made first: the processor time of
// `measured` over that of `baseline`; nothing when a run went wrong.
std::optional<double> SideBySide(const Side& measured, const Side& baseline, bool measuredFirst) {
  const int cpu = ::sched_getcpu();
  std::optional<Child> made;
  made.emplace(measuredFirst ? measured : baseline, cpu);
  Child other(measuredFirst ? baseline : measured, cpu);
  Child& a = measuredFirst ? *made : other;
  Child& b = measuredFirst ? other : *made;
  double ta = 0.0;
  double tb = 0.0;
  for (int turn = 0; turn < FRAMES / Child::TURN; ++turn) {
    std::optional<double> first = turn % 2 ? b.Turn() : a.Turn();
    std::optional<double> second = turn % 2 ? a.Turn() : b.Turn();
    if (!first || !second) return std::nullopt;
    ta += turn % 2 ? *second : *first;
    tb += turn % 2 ? *first : *second;
  }
  return ta / tb;
}

void BM_RecordingPairs(benchmark::State& state) {
  app::ScratchFolder files;
  int pair = 0;
  for (auto _ : state) {
    std::filesystem::path file = files.Path() / ("run" + std::to_string(pair++) + ".srr");
    std::optional<double> ratio = SideBySide([&] { return BotRun(file); }, [] { return BotRun({}); }, pair % 2 == 0);
    if (!ratio) {
      state.SkipWithError("a run went wrong");
      return;
    }
    bench::ReportValue("a frame of the bot's play, recorded, against the same unrecorded (run by run)", *ratio, 1.03,
                       "x");
  }
}
BENCHMARK(BM_RecordingPairs)->Iterations(PAIRS)->Unit(benchmark::kMillisecond);

void BM_ReplayPairs(benchmark::State& state) {
  app::ScratchFolder files;
  std::filesystem::path file = files.Path() / "run.srr";
  {
    // Recorded here, in a child like the runs, so this process makes no session of its own.
    Child recording([&] { return BotRun(file); }, -1);
    for (int turn = 0; turn < FRAMES / Child::TURN; ++turn) recording.Turn();
  }
  // The frames of play: the header (the data folder's file list) is paid once a run.
  std::string error;
  uint64_t header = 0;
  uint64_t bytes = std::filesystem::exists(file) ? std::filesystem::file_size(file) : 0;
  if (auto reader = app::ReplayReader::Open(file, error)) header = app::ReplayWriter::Header(reader->Header()).size();
  bench::ReportValue("replay file bytes per frame of the bot's play", static_cast<double>(bytes - header) / FRAMES,
                     64.0, "bytes");
  int pair = 0;
  for (auto _ : state) {
    std::optional<double> ratio = SideBySide([&] { return ReplayRun(file); }, [] { return BotRun({}); }, pair++ % 2 == 0);
    if (!ratio) {
      state.SkipWithError("the replay differs");
      return;
    }
    bench::ReportValue("replaying headless against the bot playing the same frames (run by run)", *ratio, 1.0, "x");
  }
}
BENCHMARK(BM_ReplayPairs)->Iterations(PAIRS)->Unit(benchmark::kMillisecond);

}  // namespace

BENCH_RATIO_MAIN();
