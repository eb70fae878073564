// Hot reload: rebuilding the level in play in place after its file changed (the watcher's
// scan of the data folder, the level re-read and rebuilt, the old instance swapped for a new
// one) against what a start spends on that level (its file read and its template built, then
// instantiated into the scene). At most twice as long. The level is the fifth, the largest;
// writing the file and clearing up after the start are not timed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/stylerun/game_session.h"
#include "app/stylerun/reloader.h"
#include "app/stylerun/scratch_folder.h"
#include "engine/data/data_source.h"
#include "engine/data/json_text.h"
#include "engine/data/template.h"
#include "engine/data/template_reader.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/types/json.h"
#include "support/ratio_report.h"

namespace {

namespace fs = std::filesystem;

constexpr float FRAME = 1.0f / 60.0f;
constexpr int LEVEL_NUMBER = 5;
const char* LEVEL_FILE = "levels/level-05.json";

// The game at the fifth level, from a copy of the data folder that the benchmark may touch.
struct Game {
  Game() {
    fs::copy(STYLERUN_DATA_DIR, scratch.Path() / "data", fs::copy_options::recursive);
    app::SessionSettings settings;
    settings.dataDir = scratch.Path() / "data";
    settings.preferencesFile = scratch.Path() / "preferences.json";
    settings.analytics.eventLog = scratch.Path() / "analytics.jsonl";
    settings.startLevel = LEVEL_NUMBER;
    session = std::make_unique<app::GameSession>(settings, nullptr, nullptr);
    for (const std::string& problem : session->Problems()) std::fprintf(stderr, "%s\n", problem.c_str());
    for (int i = 0; i < 10; ++i) session->Step(FRAME);
    reloader = std::make_unique<app::Reloader>(*session, settings.dataDir);
  }
  ~Game() {
    reloader.reset();
    session->Quit();
  }
  // The level's file saved again: its time stamp is what the watcher compares.
  void Touch() {
    fs::path path = scratch.Path() / "data" / LEVEL_FILE;
    fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(1));
  }

  app::ScratchFolder scratch;
  std::unique_ptr<app::GameSession> session;
  std::unique_ptr<app::Reloader> reloader;
};

void BM_LoadLevelAtStart(benchmark::State& state) {
  Game game;
  engine::AssetDatabase& db = game.session->Data();
  engine::Scene& scene = game.session->Driver().GetScene();
  engine::Scene prototypes(engine::SceneMode::Edit);
  for (auto _ : state) {
    std::optional<std::string> text = db.Source()->Read(LEVEL_FILE);
    engine::ParseFailure failure;
    std::optional<engine::Json> document = engine::ParseJson(*text, failure);
    auto level = std::make_unique<engine::Template>();
    std::vector<engine::DataError> errors;
    engine::TemplateReader(db, prototypes).Build(*level, *document, LEVEL_FILE, errors);
    engine::GameObject& instance = level->Instantiate(scene);
    benchmark::DoNotOptimize(&instance);
    state.PauseTiming();
    scene.DestroyImmediate(instance);
    level.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadLevelAtStart)->Unit(benchmark::kMillisecond);

void BM_ReloadLevelInPlace(benchmark::State& state) {
  Game game;
  int before = game.reloader->Reloads();
  for (auto _ : state) {
    state.PauseTiming();
    game.Touch();
    state.ResumeTiming();
    game.reloader->CheckNow();
  }
  if (game.reloader->Reloads() - before != static_cast<int>(state.iterations())) {
    state.SkipWithError("the level was not reloaded on every change");
  }
}
BENCHMARK(BM_ReloadLevelInPlace)->Unit(benchmark::kMillisecond);

BENCH_FIGURE("reloading the level in play in place against loading it at start", "BM_ReloadLevelInPlace",
             "BM_LoadLevelAtStart", 2.0);

}  // namespace

BENCH_RATIO_MAIN();
