// JobSystem: parallel work that is started and completed inside one call on the main thread,
// so the frame never sees it half done. Work is cut into chunks; worker threads and the
// calling thread take chunks until none is left. With no workers (one core, or a build
// without threads) everything runs on the calling thread, and work of one chunk or less never
// wakes a worker. The workers start with the first job that has work for them, so a start
// (and a program that never runs parallel work) makes no threads it does not need.
//
//   jobs.RunOnTransforms(drinks, [y, amplitude, t](int, TransformAccess& drink) {
//     Vec3 p = drink.LocalPosition();
//     drink.SetLocalPosition({p.x, y + amplitude * Sin(t), p.z});
//   });
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

#include "engine/frame/engine_module.h"
#include "engine/platform/transform_access.h"

namespace engine {

class JobSystem final : public EngineModule {
 public:
  static constexpr int DEFAULT_GRAIN = 256;

  // One worker fewer than the hardware threads the process may run on (at most 7); none in
  // a build without threads, which also ignores a count asked for.
  static int DefaultWorkerCount();
  explicit JobSystem(int workers = DefaultWorkerCount());
  ~JobSystem() override;
  JobSystem(const JobSystem&) = delete;
  JobSystem& operator=(const JobSystem&) = delete;

  int WorkerCount() const { return workerCount_; }
  bool WorkersStarted() const { return !workers_.empty(); }

  // Calls `body(begin, end)` over [0, count) in chunks of `grain`, in parallel; returns when
  // every chunk is done. The body must be safe to run on several threads at once.
  template <class F>
  void ParallelFor(int count, int grain, F&& body) {
    using Body = std::remove_reference_t<F>;
    Run(count, grain, [](void* b, int begin, int end) { (*static_cast<Body*>(b))(begin, end); },
        const_cast<void*>(static_cast<const void*>(&body)));
  }

  // Calls `job(index, access)` once for each live transform of the set, in parallel. The
  // workers look the transforms up themselves: the handle table is only read while the
  // calling (main) thread waits here, so nothing writes it meanwhile.
  template <class F>
  void RunOnTransforms(const TransformAccessArray& set, F&& job, int grain = DEFAULT_GRAIN) {
    const Ref<Transform>* transforms = set.transforms_.data();
    ParallelFor(set.Length(), grain, [&job, transforms](int begin, int end) {
      for (int i = begin; i < end; ++i) {
        if (Transform* t = transforms[i].Get()) {
          TransformAccess access(*t);
          job(i, access);
        }
      }
    });
  }

 private:
  using Body = void (*)(void* body, int begin, int end);

  void Run(int count, int grain, Body call, void* body);
  void WorkerLoop();
  void RunChunks();

  int workerCount_ = 0;
  std::vector<std::thread> workers_;  // empty until the first job with more than one chunk
  std::mutex mutex_;
  std::condition_variable wake_;
  uint64_t jobNumber_ = 0;  // guarded by mutex_
  bool jobOpen_ = false;    // guarded by mutex_: workers may join the current job
  bool stopping_ = false;   // guarded by mutex_

  // The current job; written by the caller before it opens the job.
  Body call_ = nullptr;
  void* body_ = nullptr;
  int count_ = 0;
  int grain_ = 1;
  int chunks_ = 0;
  std::atomic<int> nextChunk_{0};
  std::atomic<int> chunksLeft_{0};
  std::atomic<int> workersInJob_{0};
  std::atomic<uint64_t> latestJob_{0};  // jobNumber_, readable without the lock
};

}  // namespace engine
