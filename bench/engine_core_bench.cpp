// Engine core speed: per-frame dispatch, routine resumption, timers, and allocations in a
// steady-state frame, each measured beside the plain-C++ baseline it is bounded by.
#include <benchmark/benchmark.h>

#include <coroutine>
#include <functional>
#include <memory>
#include <queue>
#include <vector>

#include "engine/frame/frame_driver.h"
#include "engine/scene/type_builder.h"
#include "support/alloc_counter.h"
#include "support/ratio_report.h"

namespace {

constexpr int COMPONENTS = 10000;
constexpr int ROUTINES = 1000;

class Ticker : public engine::Component {
 public:
  int ticks = 0;
  void Update() override { benchmark::DoNotOptimize(++ticks); }
};

class Idle : public engine::Component {};

class Waiter : public engine::Component {
 public:
  engine::Routine EveryFrame() {
    for (;;) co_await engine::NextFrame();
  }
  engine::Routine Sleep() {
    for (;;) co_await engine::Seconds(1.0e9f);
  }
};

struct Populated {
  engine::FrameDriver driver;
  std::vector<engine::Component*> tickers;
  explicit Populated(bool withIdle) {
    engine::Scene& scene = driver.GetScene();
    for (int i = 0; i < COMPONENTS; ++i) {
      engine::GameObject& o = scene.CreateObject("o");
      tickers.push_back(&o.AddComponent<Ticker>());
      if (withIdle) o.AddComponent<Idle>();
    }
    driver.Step(0.016f);  // past the pending Starts
  }
};

void VirtualLoop(benchmark::State& state, bool withIdle) {
  Populated p(withIdle);
  for (auto _ : state) {
    for (engine::Component* c : p.tickers) c->Update();
  }
}
void BM_VirtualLoop(benchmark::State& state) { VirtualLoop(state, false); }
BENCHMARK(BM_VirtualLoop);
// The same objects as the scene with idle components, so memory layout is equal on both sides.
void BM_VirtualLoopAmongIdle(benchmark::State& state) { VirtualLoop(state, true); }
BENCHMARK(BM_VirtualLoopAmongIdle);

void SceneUpdate(benchmark::State& state, bool withIdle) {
  Populated p(withIdle);
  engine::Scene& scene = p.driver.GetScene();
  for (auto _ : state) scene.RunUpdate();
}
void BM_SceneUpdate(benchmark::State& state) { SceneUpdate(state, false); }
BENCHMARK(BM_SceneUpdate);
void BM_SceneUpdateWithIdleComponents(benchmark::State& state) { SceneUpdate(state, true); }
BENCHMARK(BM_SceneUpdateWithIdleComponents);

// The baseline for routines: bare coroutine handles, resumed in a loop.
struct Bare {
  struct promise_type {
    Bare get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() {}
  };
  std::coroutine_handle<promise_type> handle;
};

Bare BareLoop() {
  for (;;) co_await std::suspend_always{};
}

void BM_BareCoroutineResume(benchmark::State& state) {
  std::vector<Bare> handles;
  for (int i = 0; i < ROUTINES; ++i) handles.push_back(BareLoop());
  for (auto _ : state) {
    for (Bare& b : handles) b.handle.resume();
  }
  for (Bare& b : handles) b.handle.destroy();
}
BENCHMARK(BM_BareCoroutineResume);

// One frame of the routine scheduler over ROUTINES routines, each running `ROUTINE`. A
// template, so each benchmark gets its own copy of the loop, as a hand-written one would.
template <engine::Routine (Waiter::*ROUTINE)()>
void ResumeRoutines(benchmark::State& state) {
  engine::Scene scene;
  auto& host = scene.CreateObject("host").AddComponent<Waiter>();
  for (int i = 0; i < ROUTINES; ++i) host.StartRoutine((host.*ROUTINE)());
  for (auto _ : state) {
    scene.Clock().BeginFrame(0.016f);
    scene.Routines().BeginFrame();
    scene.Routines().ResumeDue();
  }
}

void BM_RoutineNextFrame(benchmark::State& state) { ResumeRoutines<&Waiter::EveryFrame>(state); }
BENCHMARK(BM_RoutineNextFrame);

// What a hand-written scheduler does each frame for the same 1,000 sleepers: a binary heap
// of their deadlines, whose top is checked (and due ones taken off and put back).
void BM_DeadlineHeap(benchmark::State& state) {
  std::priority_queue<double, std::vector<double>, std::greater<>> deadlines;
  for (int i = 0; i < ROUTINES; ++i) deadlines.push(1.0e9 + i);
  double now = 0.0;
  for (auto _ : state) {
    now += 0.016;
    while (deadlines.top() <= now) {
      deadlines.pop();
      deadlines.push(now + 1.0e9);
    }
    benchmark::DoNotOptimize(now);
  }
}
BENCHMARK(BM_DeadlineHeap);

void BM_RoutineTimers(benchmark::State& state) { ResumeRoutines<&Waiter::Sleep>(state); }
BENCHMARK(BM_RoutineTimers);

// Type lookups: each object carries its Transform, two components of other types and, last,
// one derived from the type asked for.
class Part : public engine::Component {};
class Wheel final : public Part {};
class Seat final : public engine::Component {};
class Horn final : public engine::Component {};

struct Vehicles {
  engine::FrameDriver driver;
  std::vector<engine::GameObject*> objects;
  Vehicles() {
    for (int i = 0; i < COMPONENTS / 4; ++i) {
      engine::GameObject& o = driver.GetScene().CreateObject("vehicle");
      o.AddComponent<Seat>();
      o.AddComponent<Horn>();
      o.AddComponent<Wheel>();
      objects.push_back(&o);
    }
  }
};

void BM_GetComponentByRegistry(benchmark::State& state) {
  Vehicles v;
  for (auto _ : state) {
    for (engine::GameObject* o : v.objects) benchmark::DoNotOptimize(o->GetComponent<Part>());
  }
}
BENCHMARK(BM_GetComponentByRegistry);

void BM_GetComponentByDynamicCast(benchmark::State& state) {
  Vehicles v;
  for (auto _ : state) {
    for (engine::GameObject* o : v.objects) {
      Part* found = nullptr;
      for (const auto& c : o->Components()) {
        if ((found = dynamic_cast<Part*>(c.get()))) break;
      }
      benchmark::DoNotOptimize(found);
    }
  }
}
BENCHMARK(BM_GetComponentByDynamicCast);

void MeasureSteadyStateAllocations() {
  Populated p(true);
  auto& host = p.driver.GetScene().CreateObject("host").AddComponent<Waiter>();
  for (int i = 0; i < ROUTINES; ++i) {
    host.StartRoutine(host.EveryFrame());
    host.StartRoutine(host.Sleep());
  }
  p.driver.Run(3, 0.016f);  // let buffers reach their steady size
  bench::AllocationScope scope;
  p.driver.Run(100, 0.016f);
  bench::ReportValue("heap allocations in 100 steady-state frames", static_cast<double>(scope.Count()), 0.0,
                     "allocations");
}

[[maybe_unused]] const bool measured = (MeasureSteadyStateAllocations(), true);

}  // namespace

ENGINE_REGISTER_AS(Part, engine::Component, "BenchPart")
ENGINE_REGISTER_AS(Wheel, Part, "BenchWheel")
ENGINE_REGISTER_AS(Seat, engine::Component, "BenchSeat")
ENGINE_REGISTER_AS(Horn, engine::Component, "BenchHorn")

BENCH_FIGURE("per-frame dispatch over 10,000 components vs a plain virtual loop", "BM_SceneUpdate", "BM_VirtualLoop",
             1.5);
BENCH_FIGURE("the same with 10,000 more components that have no per-frame step", "BM_SceneUpdateWithIdleComponents",
             "BM_VirtualLoopAmongIdle", 1.5);
BENCH_FIGURE("resuming 1,000 routines waiting one frame vs bare coroutine handles", "BM_RoutineNextFrame",
             "BM_BareCoroutineResume", 3.0);
BENCH_FIGURE("1,000 routines on game-time timers vs a binary heap of their deadlines", "BM_RoutineTimers",
             "BM_DeadlineHeap", 3.0);
BENCH_FIGURE("GetComponent of a registered base over 2,500 objects of 4 components vs dynamic_cast",
             "BM_GetComponentByRegistry", "BM_GetComponentByDynamicCast", 0.8);
BENCH_RATIO_MAIN();
