// Play: the bot plays the five levels of the game's own content headless, as
// `stylerun --headless --autoplay` does, while the heap allocations of every game frame are
// counted. Frames that change the level (the old level's removal, the new one's instantiation
// and the frame its components start in) are set aside; every other frame of play should
// allocate nothing. The figure is the most any such frame allocated; the mean and the 99th
// percentile come with it. STYLERUN_ALLOCATION_STACKS=N prints the N most frequent call
// stacks of those allocations.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/stylerun/autoplay_bot.h"
#include "app/stylerun/game_session.h"
#include "app/stylerun/scratch_folder.h"
#include "app/stylerun/session_setup.h"
#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "game/levels/level_loader_async.h"
#include "support/alloc_counter.h"
#include "support/alloc_stacks.h"
#include "support/ratio_report.h"

namespace {

constexpr int LEVELS = 5;

struct FrameCount {
  std::size_t allocations = 0;
  bool load = false;
};

struct PlayCounts {
  std::vector<FrameCount> frames;
  int levelsPlayed = 0;
};

PlayCounts PlayFiveLevels(bench::AllocationStacks& stacks) {
  // The game's own default: information lines only with --verbose.
  engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
  app::ScratchFolder scratch;
  app::SessionSettings settings;
  settings.dataDir = STYLERUN_DATA_DIR;
  settings.preferencesFile = scratch.Path() / "preferences.json";
  settings.analytics.eventLog = scratch.Path() / "analytics.jsonl";
  auto session = std::make_unique<app::GameSession>(settings, nullptr, nullptr);
  app::AutoplayBot bot(session->Driver(), session->Data(), LEVELS, settings.seed);
  auto* loader = session->Driver().GetScene().FindObjectOfType<Verdane::LevelManager::LevelLoaderAsync>();

  PlayCounts counts;
  counts.frames.reserve(LEVELS * static_cast<std::size_t>(app::AutoplayBot::LEVEL_TIME_LIMIT * 60));
  bool loaded = false;
  int loadedId = 0;
  if (loader && loader->onLevelLoaded) {
    loadedId = loader->onLevelLoaded->AddListener([&loaded] { loaded = true; });
  }
  engine::ObjectHandle level;
  // Until the first level is in place the game is booting, which counts as a load.
  bool loading = true;
  const long long frameLimit = LEVELS * static_cast<long long>((app::AutoplayBot::LEVEL_TIME_LIMIT + 60) * 60);
  for (long long frame = 0; !bot.Done() && frame < frameLimit; ++frame) {
    bot.BeforeFrame(app::FIXED_FRAME_TIME);
    stacks.Arm();
    bench::AllocationScope scope;
    session->Step(app::FIXED_FRAME_TIME);
    FrameCount count{scope.Count(), false};
    stacks.Disarm();
    engine::ObjectHandle now;
    if (loader && loader->currentLevelObject) now = loader->currentLevelObject->GetValue().Handle();
    if (now != level) {
      level = now;
      loading = true;
      // The frame before took the previous level away.
      if (!counts.frames.empty()) counts.frames.back().load = true;
    }
    count.load = loading;
    if (loaded) loading = loaded = false;
    counts.frames.push_back(count);
  }
  if (loader && loader->onLevelLoaded) loader->onLevelLoaded->RemoveListener(loadedId);
  counts.levelsPlayed = static_cast<int>(bot.Results().size());
  session->Quit();
  return counts;
}

void BM_PlayFiveLevels(benchmark::State& state) {
  PlayCounts counts;
  bench::AllocationStacks stacks;
  for (auto _ : state) counts = PlayFiveLevels(stacks);
  std::vector<std::size_t> play;
  std::vector<bool> counted;
  for (const FrameCount& f : counts.frames) {
    if (!f.load) play.push_back(f.allocations);
    counted.push_back(!f.load);
  }
  stacks.Print(counted);
  const std::string title = "heap allocations in a frame of the bot's play of the five levels, outside level loads";
  if (counts.levelsPlayed < LEVELS || play.empty()) {
    std::printf("play: %d of %d levels played; not measured\n", counts.levelsPlayed, LEVELS);
    bench::ReportValue(title, std::numeric_limits<double>::quiet_NaN(), 0.0, "allocations at most");
    return;
  }
  std::size_t total = 0;
  std::size_t allocating = 0;
  for (std::size_t n : play) {
    total += n;
    allocating += n > 0 ? 1 : 0;
  }
  std::vector<std::size_t> sorted = play;
  std::sort(sorted.begin(), sorted.end());
  const std::size_t p99 = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
  const std::size_t max = sorted.back();
  const double mean = static_cast<double>(total) / static_cast<double>(play.size());
  std::printf("play: %zu frames outside level loads, %zu of them allocating, %zu allocations\n", play.size(),
              allocating, total);
  char unit[96];
  std::snprintf(unit, sizeof unit, "allocations at most (mean %.3g, p99 %zu)", mean, p99);
  bench::ReportValue(title, static_cast<double>(max), 0.0, unit);
}
BENCHMARK(BM_PlayFiveLevels)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCH_RATIO_MAIN();
