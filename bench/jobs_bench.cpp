// Parallel transform jobs: moving 10,000 transforms' local positions with the job system,
// beside the same loop (over the same references) on one thread; on two cores, and with
// everything held to one core.
#include <benchmark/benchmark.h>
#include <sched.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/frame/frame_driver.h"
#include "engine/platform/job_system.h"
#include "support/ratio_report.h"

namespace {

constexpr int TRANSFORMS = 10000;

struct Row {
  engine::FrameDriver driver;
  std::vector<engine::Ref<engine::Transform>> transforms;  // as a component would hold them
  engine::TransformAccessArray set;
  float t = 0.0f;

  Row() {
    engine::GameObject& parent = driver.GetScene().CreateObject("row");
    for (int i = 0; i < TRANSFORMS; ++i) {
      engine::GameObject& o = driver.GetScene().CreateObject("drink", &parent.GetTransform());
      o.GetTransform().SetLocalPosition({static_cast<float>(i), 0, 0});
      transforms.emplace_back(o.GetTransform());
      set.Add(o.GetTransform());
    }
  }
  static engine::Vec3 Float(engine::Vec3 p, float t) { return {p.x, 0.3f + 0.04f * std::sin(t * 0.5f + p.x), p.z}; }
};

// Holds the calling thread (and threads it starts) to one processor while it lives.
class OneCore {
 public:
  OneCore() {
    sched_getaffinity(0, sizeof saved_, &saved_);
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
      if (CPU_ISSET(cpu, &saved_)) {
        CPU_SET(cpu, &one);
        break;
      }
    }
    sched_setaffinity(0, sizeof one, &one);
  }
  ~OneCore() { sched_setaffinity(0, sizeof saved_, &saved_); }
  OneCore(const OneCore&) = delete;
  OneCore& operator=(const OneCore&) = delete;

 private:
  cpu_set_t saved_;
};

void Loop(benchmark::State& state) {
  Row row;
  for (auto _ : state) {
    row.t += 0.016f;
    for (const engine::Ref<engine::Transform>& ref : row.transforms) {
      if (engine::Transform* tr = ref.Get()) tr->SetLocalPosition(Row::Float(tr->LocalPosition(), row.t));
    }
    benchmark::ClobberMemory();
  }
}

// The job system as a two-core machine sets it up: one worker beside this thread.
void Job(benchmark::State& state) {
  Row row;
  engine::JobSystem jobs(1);
  for (auto _ : state) {
    row.t += 0.016f;
    float t = row.t;
    jobs.RunOnTransforms(row.set, [t](int, engine::TransformAccess& a) { a.SetLocalPosition(Row::Float(a.LocalPosition(), t)); });
    benchmark::ClobberMemory();
  }
}

void BM_LoopOneThread(benchmark::State& state) { Loop(state); }
// Time on the clock: the figures are about threads working side by side.
BENCHMARK(BM_LoopOneThread)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_JobTwoCores(benchmark::State& state) { Job(state); }
BENCHMARK(BM_JobTwoCores)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_LoopOneCore(benchmark::State& state) {
  OneCore pin;
  Loop(state);
}
BENCHMARK(BM_LoopOneCore)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same squeezed onto one core: the worker starts after the pin, so it inherits it.
void BM_JobOneCore(benchmark::State& state) {
  OneCore pin;
  Job(state);
}
BENCHMARK(BM_JobOneCore)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCH_FIGURE("transform job over 10,000 transforms on two cores, against one thread", "BM_JobTwoCores",
             "BM_LoopOneThread", 1.0);
BENCH_FIGURE("transform job over 10,000 transforms held to one core, against one thread", "BM_JobOneCore",
             "BM_LoopOneCore", 1.2);
BENCH_RATIO_MAIN();
