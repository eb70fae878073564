#include "engine/platform/job_system.h"

#include <algorithm>

namespace engine {

int JobSystem::DefaultWorkerCount() {
  int threads = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(threads - 1, 0, 7);
}

JobSystem::JobSystem(int workers) {
  for (int i = 0; i < workers; ++i) workers_.emplace_back([this] { WorkerLoop(); });
}

JobSystem::~JobSystem() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : workers_) t.join();
}

void JobSystem::Resolve(TransformAccessArray& set) {
  set.resolved_.resize(set.transforms_.size());
  for (std::size_t i = 0; i < set.transforms_.size(); ++i) set.resolved_[i] = set.transforms_[i].Get();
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
  if (workers_.empty() || count <= grain) {
    call(body, 0, count);
    return;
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
  }
  wake_.notify_all();
  RunChunks();
  for (int left = chunksLeft_.load(std::memory_order_acquire); left > 0;
       left = chunksLeft_.load(std::memory_order_acquire)) {
    chunksLeft_.wait(left, std::memory_order_acquire);
  }
  {
    std::lock_guard lock(mutex_);
    jobOpen_ = false;
  }
  // A worker that joined late may still be looking for a chunk; the job's fields stay put
  // until it has left.
  for (int in = workersInJob_.load(std::memory_order_acquire); in > 0;
       in = workersInJob_.load(std::memory_order_acquire)) {
    workersInJob_.wait(in, std::memory_order_acquire);
  }
}

void JobSystem::WorkerLoop() {
  uint64_t seen = 0;
  std::unique_lock lock(mutex_);
  while (true) {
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
