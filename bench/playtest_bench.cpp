// The playtest's workers: the five shipped levels played at every skill profile by four
// worker processes against one, which must be at least three times as fast (the runs share
// nothing, so only the machine's free cores limit it). Two runs a level and profile keep the
// bench short.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "app/stylerun/scratch_folder.h"
#include "app/stylerun_data/playtest.h"
#include "support/ratio_report.h"

namespace {

constexpr int RUNS = 2;

void PlayShippedLevels(benchmark::State& state, int workers) {
  std::vector<std::pair<int, std::string>> levelSet;
  std::string error;
  if (!playtest::ReadLevelSet(STYLERUN_DATA_DIR, levelSet, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  app::ScratchFolder scratch;
  playtest::Settings settings;
  settings.dataDir = STYLERUN_DATA_DIR;
  settings.runs = RUNS;
  settings.workers = workers;
  for (auto _ : state) {
    playtest::Summary summary = playtest::Play(settings, levelSet, scratch.Path());
    benchmark::DoNotOptimize(summary.levels.size());
  }
}

void BM_PlaytestOneWorker(benchmark::State& state) { PlayShippedLevels(state, 1); }
void BM_PlaytestFourWorkers(benchmark::State& state) { PlayShippedLevels(state, 4); }

BENCHMARK(BM_PlaytestOneWorker)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_PlaytestFourWorkers)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

BENCH_FIGURE("playtest of the five levels, four workers against one", "BM_PlaytestFourWorkers",
             "BM_PlaytestOneWorker", 1.0 / 3.0);

}  // namespace

BENCH_RATIO_MAIN();
