// Tweens: the cost of advancing many running float tweens per frame, beside a plain loop
// that does the same arithmetic on the same data, and the allocations of starting tweens
// once the pool is warm.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/frame/frame_driver.h"
#include "engine/tween/tweens.h"
#include "support/alloc_counter.h"
#include "support/ratio_report.h"
#include "support/thread_clock.h"

namespace {

constexpr int TWEENS = 64000;
constexpr float FRAME = 1.0f / 60.0f;

struct Field {
  engine::FrameDriver driver;
  engine::Tweens& tweens = driver.AddModule<engine::Tweens>();
  std::vector<float> values = std::vector<float>(TWEENS, 0.0f);

  void StartAll(float duration) {
    for (int i = 0; i < TWEENS; ++i) {
      float* v = &values[static_cast<std::size_t>(i)];
      tweens.To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, duration);
    }
  }
};

void BM_RunningFloatTweens(benchmark::State& state) {
  Field field;
  field.StartAll(1e9f);
  for (auto _ : state) {
    field.driver.Step(FRAME);
    benchmark::DoNotOptimize(field.values.data());
  }
}
BENCHMARK(BM_RunningFloatTweens)->Unit(benchmark::kMicrosecond);

// The same per-tween work written out by hand: elapsed time, eased progress, interpolation,
// a store through a pointer.
void BM_PlainEasedLoop(benchmark::State& state) {
  struct Plain {
    float* target;
    float elapsed, duration, from, to;
  };
  std::vector<float> values(TWEENS, 0.0f);
  std::vector<Plain> plain;
  for (float& v : values) plain.push_back({&v, 0.0f, 1e9f, 0.0f, 1.0f});
  for (auto _ : state) {
    for (Plain& p : plain) {
      p.elapsed += FRAME;
      float t = p.elapsed >= p.duration ? 1.0f : p.elapsed / p.duration;
      *p.target = p.from + (p.to - p.from) * engine::Evaluate(engine::DEFAULT_EASE, t);
    }
    benchmark::DoNotOptimize(values.data());
  }
}
BENCHMARK(BM_PlainEasedLoop)->Unit(benchmark::kMicrosecond);

// The absolute figure: runs of a fixed number of frames, as many as a figure's repetitions,
// each on this thread's processor time (a run on the clock also counted whatever else the
// machine gave the core to), reported by their median.
void BM_NanosecondsPerTween(benchmark::State& state) {
  Field field;
  field.StartAll(1e9f);
  field.driver.Run(10, FRAME);
  constexpr int FRAMES = 200;
  for (auto _ : state) {
    for (int run = 0; run < bench::Repetitions(); ++run) {
      double began = bench::ThreadSeconds();
      field.driver.Run(FRAMES, FRAME);
      double ns = (bench::ThreadSeconds() - began) * 1e9;
      bench::ReportValue("64,000 running float tweens: time per tween per frame", ns / FRAMES / TWEENS, 10.0, "ns");
    }
  }
}
BENCHMARK(BM_NanosecondsPerTween)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_StartWithWarmPool(benchmark::State& state) {
  Field field;
  field.StartAll(0.0f);
  field.driver.Step(FRAME);  // all complete: the pool is warm and free
  for (auto _ : state) {
    bench::AllocationScope scope;
    field.StartAll(1.0f);
    bench::ReportValue("allocations starting 64,000 tweens from a warm pool", static_cast<double>(scope.Count()), 0.0,
                       "allocations");
  }
}
BENCHMARK(BM_StartWithWarmPool)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCH_FIGURE("64,000 running float tweens per frame, against the same work written out", "BM_RunningFloatTweens",
             "BM_PlainEasedLoop", 3.0);
BENCH_RATIO_MAIN();
