#include "engine/routine/scheduler.h"

#include <algorithm>
#include <cassert>

#include "engine/time/game_clock.h"
#include "engine/types/object_table.h"
#include "engine/types/type_info.h"

namespace engine {

void Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
  // The awaiting routine's co_await destroys this frame: nothing here touches it after.
  if (std::coroutine_handle<> parent = finished.promise().continuation) {
    parent.resume();
    return;
  }
  Scheduler& scheduler = Scheduler::Current();
  // Else it is the routine's top, or a nested one that ended in its first step, inside the
  // awaiting routine's co_await, which then goes on by itself.
  if (scheduler.records_[currentRoutine.record].top == finished) {
    scheduler.states_[currentRoutine.record].finished = true;
  }
}

bool Routine::await_suspend(Handle parent) noexcept {
  handle_.resume();
  if (handle_.done()) return false;
  handle_.promise().continuation = parent;
  return true;
}

namespace {

// A level of the game keeps a few hundred routines, waits and delayed calls going at once;
// the lists start with room for that, so play does not grow them the first time it gets
// there.
constexpr std::size_t ROUTINE_ROOM = 512;
constexpr std::size_t CALL_ROOM = 64;

}  // namespace

Scheduler::Scheduler(const GameClock& clock) : clock_(clock), states_(1), records_(1) {
  states_.reserve(ROUTINE_ROOM);
  records_.reserve(ROUTINE_ROOM);
  free_.reserve(ROUTINE_ROOM);
  for (auto* list : {&resuming_, &nextFrame}) list->reserve(ROUTINE_ROOM);
  for (auto* heap : {&gameTimers_, &realTimers_, &notYet_}) heap->reserve(ROUTINE_ROOM);
  calls_.reserve(CALL_ROOM);
}

Scheduler::~Scheduler() {
  for (std::size_t i = 1; i < records_.size(); ++i) {
    if (states_[i].inUse && records_[i].top) records_[i].top.destroy();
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
    states_.emplace_back();
  }
  State& st = states_[index];
  st.inUse = true;
  st.running = false;
  st.stopRequested = false;
  st.finished = false;
  Record& r = records_[index];
  r.top = routine.Release();
  r.ownerHead = &ownerHead;
  r.prevOwned = NONE;
  r.nextOwned = ownerHead;
  if (ownerHead != NONE) records_[ownerHead].prevOwned = index;
  ownerHead = index;
  ++running_;
  RoutineHandle handle{index, st.generation};
  Resume({r.top, index, st.generation});
  return handle;
}

void Scheduler::Resume(const QueuedResume& queued) {
  states_[queued.record].running = true;
  const RoutineContext outer = currentRoutine;
  currentRoutine = {this, queued.record, queued.generation};
  // A copy: the web build's library resumes only through a handle that is not const.
  std::coroutine_handle<> handle = queued.handle;
  handle.resume();
  currentRoutine = outer;
  // Routines started meanwhile may have moved the states: look it up again.
  State& st = states_[queued.record];
  st.running = false;
  if (st.finished || st.stopRequested) Release(queued.record);
}

void Seconds::await_suspend(Routine::Handle h) const noexcept {
  Scheduler::Current().QueueTimer(h, WaitKind::GameTime, seconds);
}

void RealSeconds::await_suspend(Routine::Handle h) const noexcept {
  Scheduler::Current().QueueTimer(h, WaitKind::RealTime, seconds);
}

void Scheduler::Unlink(uint32_t index) {
  Record& r = records_[index];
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
  assert(states_[index].inUse && !states_[index].running);
  Unlink(index);
  Routine::Handle top = records_[index].top;
  records_[index].top = nullptr;
  State& st = states_[index];
  st.inUse = false;
  ++st.generation;  // every queued wait of this routine is stale from here on
  free_.push_back(index);
  --running_;
  // Destroying the frame runs destructors of the routine's locals, which may stop or start
  // other routines; the record is already free by then.
  if (top) top.destroy();
}

void Scheduler::Stop(RoutineHandle handle) {
  if (handle.index == NONE || handle.index >= records_.size()) return;
  State& st = states_[handle.index];
  if (!st.inUse || st.generation != handle.generation) return;
  if (st.running) {
    // A routine stopping itself (or its caller chain) finishes its current step first; the
    // wait it may queue on the way is stale once it is released.
    st.stopRequested = true;
    Unlink(handle.index);
    return;
  }
  Release(handle.index);
}

void Scheduler::StopAll(uint32_t& ownerHead) {
  while (ownerHead != NONE) {
    uint32_t index = ownerHead;
    Stop({index, states_[index].generation});
    // Stop unlinks the record in every case, so the head has moved on.
    assert(ownerHead != index);
  }
}

bool Scheduler::IsRunning(RoutineHandle handle) const {
  if (handle.index == NONE || handle.index >= records_.size()) return false;
  return IsCurrent(handle.index, handle.generation) && !states_[handle.index].stopRequested;
}

void Scheduler::QueueTimer(std::coroutine_handle<> handle, WaitKind kind, float seconds) {
  // A negative wait is a wait of zero: it still resumes in the next frame at the earliest.
  double wait = seconds > 0.0f ? seconds : 0.0;
  bool game = kind == WaitKind::GameTime;
  std::vector<Timer>& heap = game ? gameTimers_ : realTimers_;
  double now = game ? clock_.TimeSinceStart() : clock_.RealtimeSinceStartup();
  heap.push_back({now + wait, ++timerSequence_, clock_.FrameCount(),
                  {handle, currentRoutine.record, currentRoutine.generation}});
  std::push_heap(heap.begin(), heap.end(), TimerLater{});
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
  const int64_t frame = clock_.FrameCount();
  if (!resuming_.empty()) ResumeFrameWaits();
  ResumeTimersIfDue(gameTimers_, clock_.TimeSinceStart(), frame);
  ResumeTimersIfDue(realTimers_, clock_.RealtimeSinceStartup(), frame);
  if (!calls_.empty()) RunDueCalls();
}

void Scheduler::ResumeFrameWaits() {
  // Routines re-queue into the other list as they run, so their order is kept from frame
  // to frame. A routine stopped while running may queue a wait on its way out: its
  // generation has moved on by the next frame, so that wait is skipped here.
  // The frame driver calls this outside any routine, so the current-routine register needs
  // no saving here; this loop is the hot path of every waiting routine.
  for (const QueuedResume& wait : resuming_) {
    State& st = states_[wait.record];
    if (!st.inUse || st.generation != wait.generation) continue;
    st.running = true;
    currentRoutine = {this, wait.record, wait.generation};
    std::coroutine_handle<> handle = wait.handle;  // not const, as in Resume
    handle.resume();
    State& after = states_[wait.record];  // routines started meanwhile may have moved it
    after.running = false;
    if (after.finished || after.stopRequested) Release(wait.record);
  }
  currentRoutine = {};
  resuming_.clear();
}

void Scheduler::ResumeTimers(std::vector<Timer>& heap, double now, int64_t frame) {
  while (!heap.empty() && heap.front().deadline <= now) {
    const Timer top = heap.front();
    std::pop_heap(heap.begin(), heap.end(), TimerLater{});
    heap.pop_back();
    if (!IsCurrent(top.resume.record, top.resume.generation)) continue;
    if (top.frame >= frame) {
      notYet_.push_back(top);  // queued in this very frame (from a fixed step, say)
      continue;
    }
    Resume(top.resume);
  }
  for (const Timer& t : notYet_) {
    heap.push_back(t);
    std::push_heap(heap.begin(), heap.end(), TimerLater{});
  }
  notYet_.clear();
  if (NeedsSweep(heap)) {
    std::erase_if(heap, [this](const Timer& t) { return !IsCurrent(t.resume.record, t.resume.generation); });
    std::make_heap(heap.begin(), heap.end(), TimerLater{});
  }
}

void Scheduler::RunDueCalls() {
  const double gameTime = clock_.TimeSinceStart();
  const int64_t frame = clock_.FrameCount();
  const std::size_t count = calls_.size();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const DelayedCall call = calls_[i];
    Object* target = object_table::Resolve(call.target);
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
