// The renderer and the window layer, measured side by side with what they stand on:
//   - cold start (a fresh process) to the first rendered frame of a level-sized scene,
//     against starting a bare SDL window with a GL ES context and drawing one cleared frame;
//   - one rendered frame of that scene at 1080 × 1920 offscreen, against a clear-only frame
//     (each frame waits for the picture to be finished);
//   - the peak memory of a short game-like run, headless and offscreen.
// Everything draws offscreen (SDL's offscreen driver), as the headless game and CI do.
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>
#include <SDL.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/camera/camera.h"
#include "engine/camera/camera_system.h"
#include "engine/core/random.h"
#include "engine/frame/frame_driver.h"
#include "engine/window/first_draw.h"
#include "engine/render/gl/gl_render_backend.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/interface_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/window/screen_size.h"
#include "engine/window/window.h"
#include "support/ratio_report.h"

namespace {

using engine::MeshKind;
using engine::Rgba;
using engine::Vec3;

constexpr float FRAME = 1.0f / 60.0f;

// A stand-in for level 1 until the game's levels exist: a track of 50 pieces on a ground
// plane, 80 drinks, 40 obstacles, 20 spikes, 30 roadside enemies of two parts, 10 doors of
// three, the character, its camera and light, and the HUD (energy bar, level label, pause
// button): about 300 drawn things. Replace the body with loading level 1 once the game can.
void BuildFirstFrameScene(engine::FrameDriver& driver) {
  engine::Scene& scene = driver.GetScene();
  engine::Random random(8);
  auto add = [&](MeshKind kind, Vec3 position, Vec3 scale, Rgba color) {
    engine::GameObject& o = scene.CreateObject("piece");
    o.GetTransform().SetPosition(position);
    o.GetTransform().SetLocalScale(scale);
    auto& mesh = o.AddComponent<engine::MeshRenderer>();
    mesh.mesh = kind;
    mesh.color = color;
  };
  add(MeshKind::Plane, {0, -0.6f, 100}, {40, 1, 40}, {0.4f, 0.7f, 0.35f, 1});
  for (int i = 0; i < 50; ++i) add(MeshKind::Box, {0, -0.25f, i * 4.0f}, {6, 0.5f, 4}, {0.7f, 0.7f, 0.75f, 1});
  for (int i = 0; i < 80; ++i) {
    add(MeshKind::Cylinder, {random.Range(-2.5f, 2.5f), 0.4f, 8 + i * 2.3f}, {0.4f, 0.3f, 0.4f}, {0.2f, 0.8f, 0.9f, 1});
  }
  for (int i = 0; i < 40; ++i) add(MeshKind::Box, {random.Range(-2.0f, 2.0f), 0.5f, 12 + i * 4.5f}, {1.2f, 1, 0.5f}, {0.9f, 0.2f, 0.2f, 1});
  for (int i = 0; i < 20; ++i) add(MeshKind::Cylinder, {random.Range(-2.5f, 2.5f), 0.1f, 20 + i * 8.0f}, {0.8f, 0.1f, 0.8f}, {0.3f, 0.3f, 0.3f, 1});
  for (int i = 0; i < 30; ++i) {
    float side = i % 2 == 0 ? -4.0f : 4.0f;
    add(MeshKind::Capsule, {side, 1, 10 + i * 6.0f}, {0.8f, 0.8f, 0.8f}, {0.5f, 0.3f, 0.7f, 1});
    add(MeshKind::Sphere, {side, 2.2f, 10 + i * 6.0f}, {0.6f, 0.6f, 0.6f}, {0.9f, 0.75f, 0.6f, 1});
  }
  for (int i = 0; i < 10; ++i) {
    float z = 25 + i * 18.0f;
    add(MeshKind::Box, {-3, 1.5f, z}, {0.3f, 3, 0.3f}, {0.9f, 0.8f, 0.2f, 1});
    add(MeshKind::Box, {3, 1.5f, z}, {0.3f, 3, 0.3f}, {0.9f, 0.8f, 0.2f, 1});
    add(MeshKind::Box, {0, 1.5f, z}, {5.7f, 3, 0.1f}, {0.9f, 0.8f, 0.2f, 0.4f});
  }
  add(MeshKind::Capsule, {0, 1, 2}, {0.8f, 0.8f, 0.8f}, {0.2f, 0.4f, 0.9f, 1});
  add(MeshKind::Sphere, {0, 2.2f, 2}, {0.6f, 0.6f, 0.6f}, {0.9f, 0.75f, 0.6f, 1});

  engine::GameObject& camera = scene.CreateObject("Main Camera");
  camera.SetTag(engine::Camera::MAIN_CAMERA_TAG);
  camera.GetTransform().SetPositionAndRotation({0, 6, -6}, engine::Quat::Euler(25, 0, 0));
  camera.AddComponent<engine::Camera>();
  engine::GameObject& light = scene.CreateObject("Light");
  light.SetTag(engine::GlRenderBackend::MAIN_LIGHT_TAG);
  light.GetTransform().SetEulerAngles({50, -30, 0});

  engine::GameObject& canvas = scene.CreateObject("HUD");
  canvas.AddComponent<engine::Canvas>();
  canvas.AddComponent<engine::RectTransform>();
  auto rect = [&](engine::Transform& parent, engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) -> engine::GameObject& {
    engine::GameObject& o = scene.CreateObject("element", &parent);
    auto& r = o.AddComponent<engine::RectTransform>();
    r.anchorMin = r.anchorMax = r.pivot = anchor;
    r.sizeDelta = size;
    r.SetAnchoredPosition(position);
    return o;
  };
  engine::GameObject& bar = rect(canvas.GetTransform(), {0.5f, 1}, {0, -40}, {400, 30});
  bar.AddComponent<engine::Image>().color = {0, 0, 0, 0.5f};
  auto& fill = rect(bar.GetTransform(), {0, 0.5f}, {0, 0}, {400, 30}).AddComponent<engine::Image>();
  fill.color = {1, 0.8f, 0.1f, 1};
  fill.SetFillAmount(0.7f);
  auto& label = rect(canvas.GetTransform(), {0.5f, 1}, {0, -80}, {400, 60}).AddComponent<engine::Text>();
  label.text = "Level 1";
  label.alignment = engine::TextAnchor::MiddleCenter;
  rect(canvas.GetTransform(), {1, 1}, {-20, -20}, {80, 80}).AddComponent<engine::Image>().color = {1, 1, 1, 0.9f};
}

// A window, the engine drawing into it through the GL backend, and the scene.
struct Game {
  std::unique_ptr<engine::Window> window;
  std::unique_ptr<engine::FrameDriver> driver;

  explicit Game(int width, int height) {
    std::string error;
    window = engine::Window::Open({.offscreen = true, .width = width, .height = height}, &error);
    if (!window) throw std::runtime_error(error);
    auto backend = engine::GlRenderBackend::Create({}, &error);
    if (!backend) throw std::runtime_error(error);
    driver = std::make_unique<engine::FrameDriver>();
    driver->AddModule<engine::CameraSystem>();
    driver->AddModule<engine::RenderSystem>(std::move(backend));
    driver->AddModule<engine::InterfaceSystem>();
    engine::ApplyScreenSize(driver->GetServices(), window->GetLetterbox());
    BuildFirstFrameScene(*driver);
  }
  ~Game() { driver.reset(); }  // the backend goes while its context is there
  void Frame() {
    driver->Step(FRAME);
    glFinish();
  }
};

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
// when its work is done and exits at once.
bool touchedGl = false;  // set by the benchmarks that draw in this process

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
    char done = 1;
    try {
      work();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "child: %s\n", e.what());
      _exit(1);
    }
    _exit(write(fds[1], &done, 1) == 1 ? 0 : 1);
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
  game.Frame();
}

void StartBareWindow() {
  BareWindow bare(540, 960);
  BareWindow::ClearedFrame();
}

// Two seconds of the scene at the game's window size, and a screenshot.
void PlayAndScreenshot() {
  Game game(540, 960);
  for (int i = 0; i < 120; ++i) game.Frame();
  std::string error;
  auto file = std::filesystem::temp_directory_path() / ("render-bench-" + std::to_string(::getpid()) + ".png");
  if (!game.window->SaveScreenshot(file, &error)) throw std::runtime_error(error);
  std::filesystem::remove(file);
}

// The same without a display: the null renderer, as the headless game runs.
void PlayHeadless() {
  engine::FrameDriver driver;
  driver.AddModule<engine::CameraSystem>();
  driver.AddModule<engine::RenderSystem>();
  driver.AddModule<engine::InterfaceSystem>();
  BuildFirstFrameScene(driver);
  driver.Run(120, FRAME);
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
    bench::ReportValue("peak memory, headless (null renderer): the scene and 2 s of frames",
                       static_cast<double>(self.ru_maxrss) / 1024.0, 80.0, "MB");
    bench::ReportValue("peak memory, offscreen GL at 540 x 960 (the scene, 2 s, a screenshot) above the GL driver's own",
                       offscreen.peakMegabytes - floor.peakMegabytes, 80.0, "MB");
  }
}
BENCHMARK(BM_PeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ColdStartToFirstFrame(benchmark::State& state) { TimeInChildren(state, StartGame); }
BENCHMARK(BM_ColdStartToFirstFrame)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_BareWindowClearedFrame(benchmark::State& state) { TimeInChildren(state, StartBareWindow); }
BENCHMARK(BM_BareWindowClearedFrame)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);


void BM_RenderedFrame1080x1920(benchmark::State& state) {
  touchedGl = true;
  Game game(1080, 1920);
  for (int i = 0; i < 10; ++i) game.Frame();  // shaders compiled, buffers sized
  for (auto _ : state) game.Frame();
}
BENCHMARK(BM_RenderedFrame1080x1920)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_ClearOnlyFrame1080x1920(benchmark::State& state) {
  touchedGl = true;
  BareWindow bare(1080, 1920);
  for (int i = 0; i < 10; ++i) BareWindow::ClearedFrame();
  for (auto _ : state) BareWindow::ClearedFrame();
}
BENCHMARK(BM_ClearOnlyFrame1080x1920)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCH_FIGURE("cold start to the first rendered frame of a ~300-primitive scene, against a bare window's cleared frame",
             "BM_ColdStartToFirstFrame", "BM_BareWindowClearedFrame", 2.0);
BENCH_FIGURE("a rendered frame at 1080 x 1920 offscreen, against a clear-only frame", "BM_RenderedFrame1080x1920",
             "BM_ClearOnlyFrame1080x1920", 4.0);
BENCH_RATIO_MAIN();
