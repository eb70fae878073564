// The routine scheduler of a scene: owns running routines, resumes them when their waits
// are over, and runs delayed calls by operation name. One per scene; main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/routine/routine.h"
#include "engine/types/object_handle.h"

namespace engine {

class GameClock;
struct OperationInfo;

class Scheduler : private RoutineQueues {
 public:
  static constexpr uint32_t NONE = 0;

  explicit Scheduler(const GameClock& clock);
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Starts `routine` for an owner whose routines are linked from `ownerHead`; runs its first
  // step before returning. The handle is already stale if the routine ended in that step.
  RoutineHandle Start(uint32_t& ownerHead, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAll(uint32_t& ownerHead);
  bool IsRunning(RoutineHandle handle) const;

  // Calls `operation` (which takes no argument) on `target` once `delay` seconds of game
  // time have passed; dropped when the target is gone by then.
  void ScheduleCall(ObjectHandle target, const OperationInfo& operation, float delay);
  // Delayed calls pending for a target (for CancelInvoke-style checks and tests).
  int PendingCalls(ObjectHandle target) const;

  // The start of a frame: the routines that asked for the next frame before now are the
  // ones the coming routine step resumes; those that ask during the frame wait for the next.
  void BeginFrame() { std::swap(resuming_, nextFrame); }
  // The frame's routine step: resumes every routine whose wait is over, then the due calls.
  void ResumeDue();

  std::size_t RunningCount() const { return running_; }
  // For tests: the timers kept, those of stopped routines included until they are swept.
  std::size_t TimerCount() const { return gameTimers_.size() + realTimers_.size(); }

 private:
  friend struct Routine::FinalAwaiter;
  friend struct Seconds;
  friend struct RealSeconds;

  // What the per-frame step reads of a routine, kept small and apart from the rest.
  struct State {
    uint32_t generation = 1;
    bool inUse = false;
    bool running = false;
    bool stopRequested = false;
    bool finished = false;
  };
  struct Record {
    Routine::Handle top = nullptr;
    uint32_t* ownerHead = nullptr;
    uint32_t prevOwned = NONE;
    uint32_t nextOwned = NONE;
  };
  // A wait or call is never due in the frame that queued it: NextFrame means the next frame.
  // Timers sit in a min-heap on (deadline, sequence): a frame with nothing due costs one
  // look at the top, and equal deadlines resume in the order they were queued.
  struct Timer {
    double deadline;
    uint64_t sequence;
    int64_t frame;  // a timer is never due in the frame that queued it
    QueuedResume resume;
  };
  struct TimerLater {
    bool operator()(const Timer& a, const Timer& b) const {
      return a.deadline != b.deadline ? a.deadline > b.deadline : a.sequence > b.sequence;
    }
  };
  struct DelayedCall {
    ObjectHandle target;
    const OperationInfo* operation;
    double deadline;
    int64_t frame;
  };

  void QueueTimer(std::coroutine_handle<> handle, WaitKind kind, float seconds);
  static Scheduler& Current() { return *static_cast<Scheduler*>(currentRoutine.queues); }
  void Resume(const QueuedResume& queued);
  void Release(uint32_t record);
  void Unlink(uint32_t record);
  void ResumeFrameWaits();
  // Most frames nothing is due and nothing needs sweeping: one look at the heap's top and
  // its size, without a call.
  void ResumeTimersIfDue(std::vector<Timer>& heap, double now, int64_t frame) {
    if ((!heap.empty() && heap.front().deadline <= now) || NeedsSweep(heap)) ResumeTimers(heap, now, frame);
  }
  void ResumeTimers(std::vector<Timer>& heap, double now, int64_t frame);
  // Timers of stopped routines stay in the heap until their deadline; when they are most of
  // it (long waits that were cancelled), they are swept out.
  bool NeedsSweep(const std::vector<Timer>& heap) const { return heap.size() > 64 && heap.size() > 2 * running_; }
  void RunDueCalls();
  bool IsCurrent(uint32_t record, uint32_t generation) const {
    const State& st = states_[record];
    return st.inUse && st.generation == generation;
  }

  const GameClock& clock_;
  std::vector<State> states_;    // index 0 unused: NONE
  std::vector<Record> records_;  // parallel to states_
  std::vector<uint32_t> free_;
  std::vector<QueuedResume> resuming_;
  std::vector<Timer> gameTimers_;
  std::vector<Timer> realTimers_;
  std::vector<Timer> notYet_;
  std::vector<DelayedCall> calls_;
  uint64_t timerSequence_ = 0;
  std::size_t running_ = 0;
};

}  // namespace engine
