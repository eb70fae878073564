// The playtest's workers: the five shipped levels played at every skill profile by four
// worker processes against one, which must be at least three times as fast (the runs share
// nothing, so only the machine's free cores limit it). Held to fewer than four cores (taskset
// -c 0,1), four workers cannot be faster than the cores: the figure is then as many workers as
// there are cores, which must keep the same three quarters of each, a bound of 1 / (0.75 x
// cores). Two runs a level and profile keep the bench short.
#include <benchmark/benchmark.h>

#include <sched.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/stylerun/scratch_folder.h"
#include "app/stylerun_data/playtest.h"
#include "support/ratio_report.h"

namespace {

constexpr int RUNS = 2;
constexpr int MOST_WORKERS = 4;
// The share of each worker's core the runs must keep: at four workers, three times as fast.
constexpr double KEPT = 0.75;

int SeveralWorkers() {
  cpu_set_t allowed;
  if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0) return MOST_WORKERS;
  return std::clamp(CPU_COUNT(&allowed), 2, MOST_WORKERS);
}

const int WORKERS = SeveralWorkers();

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
void BM_PlaytestSeveralWorkers(benchmark::State& state) { PlayShippedLevels(state, WORKERS); }

BENCHMARK(BM_PlaytestOneWorker)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_PlaytestSeveralWorkers)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

BENCH_FIGURE("playtest of the five levels, " + std::to_string(WORKERS) + " workers against one",
             "BM_PlaytestSeveralWorkers", "BM_PlaytestOneWorker", 1.0 / (KEPT * WORKERS));

}  // namespace

BENCH_RATIO_MAIN();
