#include "engine/routine/scheduler.h"

#include <cassert>

#include "engine/data/type_info.h"
#include "engine/time/game_clock.h"

namespace engine {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
  promise_type& p = finished.promise();
  if (p.continuation) {
    p.scheduler->records_[p.record].current = p.continuation;
    return p.continuation;
  }
  p.scheduler->records_[p.record].finished = true;
  return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  promise_type& child = handle_.promise();
  promise_type& p = parent.promise();
  child.scheduler = p.scheduler;
  child.record = p.record;
  child.continuation = parent;
  p.scheduler->records_[p.record].current = handle_;
  return handle_;
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
  h.promise().scheduler->Enqueue(h.promise().record, h, WaitKind::NextFrame, 0.0f);
}

void Seconds::await_suspend(Routine::Handle h) const noexcept {
  h.promise().scheduler->Enqueue(h.promise().record, h, WaitKind::GameTime, seconds);
}

void RealSeconds::await_suspend(Routine::Handle h) const noexcept {
  h.promise().scheduler->Enqueue(h.promise().record, h, WaitKind::RealTime, seconds);
}

Scheduler::Scheduler(const GameClock& clock) : clock_(clock), records_(1) {}

Scheduler::~Scheduler() {
  for (Record& r : records_) {
    if (r.inUse && r.top) r.top.destroy();
  }
}

RoutineHandle Scheduler::Start(uint32_t& ownerHead, Routine routine) {
  if (!routine.Valid()) return {};
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(records_.size());
    records_.emplace_back();
  }
  Record& r = records_[index];
  r.top = routine.Release();
  r.current = r.top;
  r.inUse = true;
  r.running = false;
  r.stopRequested = false;
  r.finished = false;
  r.ownerHead = &ownerHead;
  r.prevOwned = NONE;
  r.nextOwned = ownerHead;
  if (ownerHead != NONE) records_[ownerHead].prevOwned = index;
  ownerHead = index;
  r.top.promise().scheduler = this;
  r.top.promise().record = index;
  ++running_;
  RoutineHandle handle{index, r.generation};
  Resume(index);
  return handle;
}

void Scheduler::Resume(uint32_t index) {
  records_[index].running = true;
  // The record vector may grow while the routine runs; never hold a reference across resume.
  std::coroutine_handle<> current = records_[index].current;
  current.resume();
  Record& r = records_[index];
  r.running = false;
  if (r.finished || r.stopRequested) Release(index);
}

void Scheduler::Unlink(Record& r) {
  if (r.prevOwned != NONE) {
    records_[r.prevOwned].nextOwned = r.nextOwned;
  } else if (r.ownerHead) {
    *r.ownerHead = r.nextOwned;
  }
  if (r.nextOwned != NONE) records_[r.nextOwned].prevOwned = r.prevOwned;
  r.prevOwned = r.nextOwned = NONE;
  r.ownerHead = nullptr;
}

void Scheduler::Release(uint32_t index) {
  Record& r = records_[index];
  assert(r.inUse && !r.running);
  Unlink(r);
  Routine::Handle top = r.top;
  r.top = nullptr;
  r.current = nullptr;
  r.inUse = false;
  ++r.generation;
  free_.push_back(index);
  --running_;
  // Destroying the frame runs destructors of the routine's locals, which may stop or start
  // other routines; the record is already free by then.
  if (top) top.destroy();
}

void Scheduler::Stop(RoutineHandle handle) {
  if (handle.index == NONE || handle.index >= records_.size()) return;
  Record& r = records_[handle.index];
  if (!r.inUse || r.generation != handle.generation) return;
  if (r.running) {
    // A routine stopping itself (or its caller chain) finishes its current step first.
    r.stopRequested = true;
    Unlink(r);
    return;
  }
  Release(handle.index);
}

void Scheduler::StopAll(uint32_t& ownerHead) {
  while (ownerHead != NONE) {
    uint32_t index = ownerHead;
    Stop({index, records_[index].generation});
    // Stop unlinks the record in every case, so the head has moved on.
    assert(ownerHead != index);
  }
}

bool Scheduler::IsRunning(RoutineHandle handle) const {
  if (handle.index == NONE || handle.index >= records_.size()) return false;
  const Record& r = records_[handle.index];
  return r.inUse && r.generation == handle.generation && !r.stopRequested;
}

void Scheduler::Enqueue(uint32_t record, std::coroutine_handle<> current, WaitKind kind, float seconds) {
  Record& r = records_[record];
  r.current = current;
  if (r.stopRequested) return;
  double deadline = 0.0;
  if (kind == WaitKind::GameTime) deadline = clock_.TimeSinceStart() + seconds;
  if (kind == WaitKind::RealTime) deadline = clock_.RealtimeSinceStartup() + seconds;
  waits_.push_back({deadline, clock_.FrameCount(), record, r.generation, kind});
}

void Scheduler::ScheduleCall(ObjectHandle target, const OperationInfo& operation, float delay) {
  calls_.push_back({target, &operation, clock_.TimeSinceStart() + delay, clock_.FrameCount()});
}

int Scheduler::PendingCalls(ObjectHandle target) const {
  int n = 0;
  for (const DelayedCall& c : calls_) n += c.target == target ? 1 : 0;
  return n;
}

void Scheduler::ResumeDue() {
  ResumeWaits();
  RunDueCalls();
}

void Scheduler::ResumeWaits() {
  const double gameTime = clock_.TimeSinceStart();
  const double realTime = clock_.RealtimeSinceStartup();
  const int64_t frame = clock_.FrameCount();
  // Waits queued while this step runs belong to later frames: only the first `count` are
  // looked at, and the survivors are compacted in front of the newcomers.
  const std::size_t count = waits_.size();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const Wait wait = waits_[i];
    const Record& r = records_[wait.record];
    if (!r.inUse || r.generation != wait.generation) continue;
    bool due = wait.frame < frame && (wait.kind == WaitKind::NextFrame || (wait.kind == WaitKind::GameTime && gameTime >= wait.deadline) ||
               (wait.kind == WaitKind::RealTime && realTime >= wait.deadline));
    if (due) {
      Resume(wait.record);
    } else {
      waits_[kept++] = wait;
    }
  }
  std::size_t added = waits_.size() - count;
  for (std::size_t i = 0; i < added; ++i) waits_[kept + i] = waits_[count + i];
  waits_.resize(kept + added);
}

void Scheduler::RunDueCalls() {
  const double gameTime = clock_.TimeSinceStart();
  const int64_t frame = clock_.FrameCount();
  const std::size_t count = calls_.size();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const DelayedCall call = calls_[i];
    Object* target = Object::Resolve(call.target);
    if (!target) continue;
    if (call.frame < frame && gameTime >= call.deadline) {
      call.operation->invoke(*target, nullptr);
    } else {
      calls_[kept++] = call;
    }
  }
  std::size_t added = calls_.size() - count;
  for (std::size_t i = 0; i < added; ++i) calls_[kept + i] = calls_[count + i];
  calls_.resize(kept + added);
}

}  // namespace engine
