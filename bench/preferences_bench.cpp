// Preferences speed: reading and saving a file of 40,000 keys against one of 10,000, so a
// figure near 4 says the work grows with the keys, and 16 would say with their square. A
// save's flush to the disk takes the same time at either size, so its figure reads lower.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/preferences.h"
#include "support/ratio_report.h"

namespace {

constexpr int FEW_KEYS = 10000;
constexpr int MANY_KEYS = 40000;

// A preferences file of `keys` keys in a folder of its own, removed at the end.
class KeysFile {
 public:
  explicit KeysFile(int keys)
      : folder_(std::filesystem::temp_directory_path() /
                ("stylerun-bench-" + std::to_string(::getpid()) + "-" + std::to_string(keys))) {
    std::filesystem::create_directories(folder_);
    engine::LogCapture quiet;  // "no file yet": this makes it
    engine::Preferences prefs(File());
    for (int i = 0; i < keys; ++i) prefs.SetInt("key-" + std::to_string(i), i);
    prefs.Save();
  }
  ~KeysFile() {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  std::filesystem::path File() const { return folder_ / engine::Preferences::FILE_NAME; }

 private:
  std::filesystem::path folder_;
};

void Read(benchmark::State& state, int keys) {
  KeysFile file(keys);
  for (auto _ : state) {
    engine::Preferences prefs(file.File());
    benchmark::DoNotOptimize(prefs.GetInt("key-1"));
  }
}

void Save(benchmark::State& state, int keys) {
  KeysFile file(keys);
  engine::Preferences prefs(file.File());
  int value = 0;
  for (auto _ : state) {
    prefs.SetInt("key-1", ++value);
    benchmark::DoNotOptimize(prefs.Save());
  }
}

void BM_ReadFewKeys(benchmark::State& state) { Read(state, FEW_KEYS); }
void BM_ReadManyKeys(benchmark::State& state) { Read(state, MANY_KEYS); }
void BM_SaveFewKeys(benchmark::State& state) { Save(state, FEW_KEYS); }
void BM_SaveManyKeys(benchmark::State& state) { Save(state, MANY_KEYS); }
BENCHMARK(BM_ReadFewKeys)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadManyKeys)->Unit(benchmark::kMillisecond);
// Time on the clock: a save waits for its flush to the disk.
BENCHMARK(BM_SaveFewKeys)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveManyKeys)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCH_FIGURE("reading preferences of 40,000 keys vs 10,000", "BM_ReadManyKeys", "BM_ReadFewKeys", 6.0);
BENCH_FIGURE("saving preferences of 40,000 keys vs 10,000", "BM_SaveManyKeys", "BM_SaveFewKeys", 6.0);
BENCH_RATIO_MAIN();
