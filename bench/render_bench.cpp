// The renderer and the window layer, measured side by side with what they stand on:
//   - cold start (a fresh process) to the first rendered frame of level 1 (data loaded,
//     level built), against starting a bare SDL window with a GL ES context and drawing one
//     cleared frame;
//   - one rendered frame of level 1 at 1080 × 1920 offscreen, against the same frame's GL
//     calls (recorded from the engine's frame) made again straight to the driver: what the
//     engine adds over the GL driver, which draws the picture on the CPU here (each frame
//     waits for the picture to be finished);
//   - the peak memory of a short game-like run, headless and offscreen.
// Everything draws offscreen (support/offscreen_game.h).
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>
#include <SDL.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/sdl/first_draw.h"
#include "engine/sdl/window.h"
#include "support/gl_frame_trace.h"
#include "support/offscreen_game.h"
#include "support/ratio_report.h"

namespace {

using Game = bench::OffscreenGame;

// The least a GL program does before its first picture: SDL's offscreen window, a GL ES 3
// context, one cleared frame.
struct BareWindow {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;

  BareWindow(int width, int height) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw std::runtime_error(SDL_GetError());
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window = SDL_CreateWindow("bare", 0, 0, width, height, SDL_WINDOW_OPENGL);
    context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) throw std::runtime_error(SDL_GetError());
  }
  ~BareWindow() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  }
  static void ClearedFrame() {
    glClearColor(0.55f, 0.75f, 0.92f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glFinish();
  }
};

// The start-up and memory figures run in child processes forked from this one before it has
// touched SDL or GL, so each starts the GL stack cold (the driver and LLVM are loaded and
// initialised in the child) and has its own peak memory. A child reports through a pipe
// when it reaches the point being timed (`ReportReached`), or else when its work returns;
// tearing down afterwards is not part of the time. The time is on the clock, what a player
// waits for, so it swings with the machine's load; the child's processor time would add up
// the driver's threads compiling shaders side by side, which only the game's start has
// (about 155 against 54 ms, nearly 3 times, where the clock says 1.6 to 2).
bool touchedGl = false;  // set by the benchmarks that draw in this process
int reportPipe = -1;     // in a child: the pipe's writing end until the child has reported

void ReportReached() {
  if (reportPipe < 0) return;
  char done = 1;
  if (write(reportPipe, &done, 1) != 1) _exit(1);
  close(reportPipe);
  reportPipe = -1;
}

struct ChildRun {
  bool ok = false;
  double seconds = 0;  // from the fork to the child's report
  double peakMegabytes = 0;
};

ChildRun RunInChild(void (*work)()) {
  ChildRun run;
  int fds[2];
  if (touchedGl || pipe(fds) != 0) return run;
  auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    reportPipe = fds[1];
    try {
      work();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "child: %s\n", e.what());
      _exit(1);
    }
    ReportReached();
    _exit(0);
  }
  close(fds[1]);
  char done = 0;
  bool reported = pid > 0 && read(fds[0], &done, 1) == 1;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  close(fds[0]);
  int status = 0;
  rusage usage{};
  if (pid > 0) wait4(pid, &status, 0, &usage);
  run.ok = reported && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  run.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
  return run;
}

void TimeInChildren(benchmark::State& state, void (*work)()) {
  for (auto _ : state) {
    ChildRun run = RunInChild(work);
    if (!run.ok) {
      state.SkipWithError("the child process failed (or this process already drew)");
      break;
    }
    state.SetIterationTime(run.seconds);
  }
}

void StartGame() {
  Game game(540, 960);
  ReportReached();
}

void StartBareWindow() {
  BareWindow bare(540, 960);
  BareWindow::ClearedFrame();
  ReportReached();
}

// Two seconds of level 1 at the game's window size, and a screenshot.
void PlayAndScreenshot() {
  Game game(540, 960);
  for (int i = 0; i < 120; ++i) game.Frame();
  std::string error;
  if (!game.window->SaveScreenshot(game.scratch.Path() / "screenshot.png", &error)) throw std::runtime_error(error);
}

// The same without a display: the null renderer, as the headless game runs.
void PlayHeadless() {
  Game game;
  for (int i = 0; i < 120; ++i) game.Frame();
}

// What the GL driver itself needs: a bare context drawing one triangle.
void DrawOneTriangle() {
  BareWindow bare(540, 960);
  BareWindow::ClearedFrame();
  engine::DrawThrowawayTriangle();
}

// The first benchmark to run: the headless run in this process, whose peak so far is then
// its own. Mesa's software driver alone (LLVM and its compiled shaders) takes more than the
// game's whole budget, so the offscreen figure counts what the engine adds above a bare
// context, each measured in a child; the absolute numbers are printed beside the figures.
void BM_PeakMemory(benchmark::State& state) {
  for (auto _ : state) {
    PlayHeadless();
    rusage self{};
    getrusage(RUSAGE_SELF, &self);
    ChildRun floor = RunInChild(DrawOneTriangle);
    ChildRun offscreen = RunInChild(PlayAndScreenshot);
    if (!floor.ok || !offscreen.ok) {
      state.SkipWithError("a child process failed (or this process already drew)");
      break;
    }
    std::printf("peak memory: offscreen run %.1f MB, a bare GL context drawing one triangle %.1f MB\n",
                offscreen.peakMegabytes, floor.peakMegabytes);
    bench::ReportValue("peak memory, headless (null renderer): level 1 and 2 s of frames",
                       static_cast<double>(self.ru_maxrss) / 1024.0, 80.0, "MB");
    bench::ReportValue("peak memory, offscreen GL at 540 x 960 (level 1, 2 s, a screenshot) above the GL driver's own",
                       offscreen.peakMegabytes - floor.peakMegabytes, 80.0, "MB");
  }
}
BENCHMARK(BM_PeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ColdStartToFirstFrame(benchmark::State& state) { TimeInChildren(state, StartGame); }
BENCHMARK(BM_ColdStartToFirstFrame)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_BareWindowClearedFrame(benchmark::State& state) { TimeInChildren(state, StartBareWindow); }
BENCHMARK(BM_BareWindowClearedFrame)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);


// Level 1 at the phone's size, once its fade-in is over and its picture settles, kept for
// every repetition of both sides of the figure, so they draw the same frame.

std::unique_ptr<Game> renderingGame;

Game* RenderingGame(benchmark::State& state) {
  touchedGl = true;
  std::unique_ptr<Game>& game = renderingGame;
  try {
    if (!game) {
      game = std::make_unique<Game>(1080, 1920);
      // Gone before the engine's own statics, which were made after this one.
      std::atexit([] { renderingGame.reset(); });
      for (int i = 0; i < bench::SETTLING_FRAMES; ++i) game->Frame();
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return nullptr;
  }
  // The frame about to be timed, recorded for the replay and the count of its draw calls.
  bench::StartGlTrace();
  game->Frame();
  bench::StopGlTrace();
  state.counters["draw_calls"] = bench::GlTraceDrawCalls();
  return game.get();
}

void BM_RenderedFrame1080x1920(benchmark::State& state) {
  Game* game = RenderingGame(state);
  if (!game) return;
  for (auto _ : state) game->Frame();
}
BENCHMARK(BM_RenderedFrame1080x1920)->UseRealTime()->Unit(benchmark::kMillisecond);

// The same frame's meshes, shaders, uniforms and state, drawn again by its recorded GL calls
// alone in the game's context: the engine does nothing.
void BM_ReplayedFrame1080x1920(benchmark::State& state) {
  if (!RenderingGame(state)) return;
  if (!bench::GlTraceRepeatable()) {
    state.SkipWithError("the recorded frame made a texture");
    return;
  }
  for (auto _ : state) {
    bench::ReplayGlTrace();
    glFinish();
  }
}
BENCHMARK(BM_ReplayedFrame1080x1920)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCH_FIGURE("cold start to the first rendered frame of level 1, against a bare window's cleared frame",
             "BM_ColdStartToFirstFrame", "BM_BareWindowClearedFrame", 2.0);
BENCH_FIGURE("a rendered frame of level 1 at 1080 x 1920 offscreen, against its GL calls made straight to the driver",
             "BM_RenderedFrame1080x1920", "BM_ReplayedFrame1080x1920", 1.5);
BENCH_RATIO_MAIN();
