// The routine scheduler of a scene: owns running routines, resumes them when their waits
// are over, and runs delayed calls by operation name. One per scene; main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/routine/routine.h"
#include "engine/scene/object.h"

namespace engine {

class GameClock;
struct OperationInfo;

class Scheduler {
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

  // The frame's routine step: resumes every routine whose wait is over, then the due calls.
  void ResumeDue();

  std::size_t RunningCount() const { return running_; }

 private:
  friend struct Routine::FinalAwaiter;
  friend struct NextFrame;
  friend struct Seconds;
  friend struct RealSeconds;
  friend class Routine;

  struct Record {
    Routine::Handle top = nullptr;
    std::coroutine_handle<> current = nullptr;  // the innermost nested routine
    uint32_t* ownerHead = nullptr;
    uint32_t prevOwned = NONE;
    uint32_t nextOwned = NONE;
    uint32_t generation = 1;
    bool inUse = false;
    bool running = false;
    bool stopRequested = false;
    bool finished = false;
  };
  // A wait or call is never due in the frame that queued it: NextFrame means the next frame.
  struct Wait {
    double deadline;
    int64_t frame;
    uint32_t record;
    uint32_t generation;
    WaitKind kind;
  };
  struct DelayedCall {
    ObjectHandle target;
    const OperationInfo* operation;
    double deadline;
    int64_t frame;
  };

  void Enqueue(uint32_t record, std::coroutine_handle<> current, WaitKind kind, float seconds);
  void Resume(uint32_t record);
  void Release(uint32_t record);
  void Unlink(Record& r);
  void ResumeWaits();
  void RunDueCalls();

  const GameClock& clock_;
  std::vector<Record> records_;  // index 0 unused: NONE
  std::vector<uint32_t> free_;
  std::vector<Wait> waits_;
  std::vector<DelayedCall> calls_;
  std::size_t running_ = 0;
};

}  // namespace engine
