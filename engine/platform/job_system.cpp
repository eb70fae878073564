#include "engine/platform/job_system.h"

#include <algorithm>
#include <chrono>

#include "engine/platform/build_info.h"

#ifdef __linux__
#include <sched.h>
#endif

namespace engine {

namespace {

// Jobs come in bursts (a frame's jobs, one after another), and a sleeping thread takes tens
// of microseconds to wake: threads spin, yielding the core, for a short while before they
// sleep.
constexpr auto SPIN_TIME = std::chrono::microseconds(200);

template <class Done>
bool SpinUntil(Done done) {
  auto until = std::chrono::steady_clock::now() + SPIN_TIME;
  for (int i = 0;; ++i) {
    if (done()) return true;
    if ((i & 15) == 15 && std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::yield();
  }
}

// Waits until `value` reads 0: spinning first, then sleeping on it.
void WaitForZero(std::atomic<int>& value) {
  if (SpinUntil([&] { return value.load(std::memory_order_acquire) == 0; })) return;
  for (int v = value.load(std::memory_order_acquire); v > 0; v = value.load(std::memory_order_acquire)) {
    value.wait(v, std::memory_order_acquire);
  }
}

}  // namespace

int JobSystem::DefaultWorkerCount() {
  if (!HasThreads()) return 0;
  int threads = static_cast<int>(std::thread::hardware_concurrency());
#ifdef __linux__
  // A process held to some cores (taskset, a container's share) would otherwise spin a
  // worker for each core of the machine on the few it may use.
  cpu_set_t allowed;
  if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0) threads = CPU_COUNT(&allowed);
#endif
  return std::clamp(threads - 1, 0, 7);
}

JobSystem::JobSystem(int workers) : workerCount_(HasThreads() ? std::max(workers, 0) : 0) {}

JobSystem::~JobSystem() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : workers_) t.join();
}

void JobSystem::RunChunks() {
  while (true) {
    int chunk = nextChunk_.fetch_add(1, std::memory_order_relaxed);
    if (chunk >= chunks_) return;
    int begin = chunk * grain_;
    call_(body_, begin, std::min(begin + grain_, count_));
    if (chunksLeft_.fetch_sub(1, std::memory_order_acq_rel) == 1) chunksLeft_.notify_all();
  }
}

void JobSystem::Run(int count, int grain, Body call, void* body) {
  if (count <= 0) return;
  grain = std::max(grain, 1);
  if (workerCount_ == 0 || count <= grain) {
    call(body, 0, count);
    return;
  }
  if (workers_.empty()) {
    for (int i = 0; i < workerCount_; ++i) workers_.emplace_back([this] { WorkerLoop(); });
  }
  call_ = call;
  body_ = body;
  count_ = count;
  grain_ = grain;
  chunks_ = (count + grain - 1) / grain;
  nextChunk_.store(0, std::memory_order_relaxed);
  chunksLeft_.store(chunks_, std::memory_order_relaxed);
  {
    std::lock_guard lock(mutex_);
    ++jobNumber_;
    jobOpen_ = true;
    latestJob_.store(jobNumber_, std::memory_order_release);
  }
  wake_.notify_all();
  RunChunks();
  WaitForZero(chunksLeft_);
  {
    std::lock_guard lock(mutex_);
    jobOpen_ = false;
  }
  // A worker that joined late may still be looking for a chunk; the job's fields stay put
  // until it has left.
  WaitForZero(workersInJob_);
}

void JobSystem::WorkerLoop() {
  uint64_t seen = 0;
  std::unique_lock lock(mutex_);
  while (true) {
    lock.unlock();
    SpinUntil([&] { return latestJob_.load(std::memory_order_acquire) != seen; });
    lock.lock();
    wake_.wait(lock, [&] { return stopping_ || (jobOpen_ && jobNumber_ != seen); });
    if (stopping_) return;
    seen = jobNumber_;
    workersInJob_.fetch_add(1, std::memory_order_acq_rel);
    lock.unlock();
    RunChunks();
    if (workersInJob_.fetch_sub(1, std::memory_order_acq_rel) == 1) workersInJob_.notify_all();
    lock.lock();
  }
}

}  // namespace engine
