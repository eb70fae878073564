// Routines: work that waits between frames, written as C++20 coroutines.
//
//   Routine Sequence(Ref<Transform> character) {
//     co_await Seconds(0.2f);          // game time, held while the time scale is 0
//     co_await MoveCharacterInPosition(character);  // a nested routine
//   }
//
// A component starts one with StartRoutine; the first step runs inside that call. The
// scheduler resumes it in the frame's routine step once its wait is over.
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <vector>

#include "engine/routine/frame_pool.h"

namespace engine {

class Scheduler;
struct NextFrame;
struct Seconds;
struct RealSeconds;

enum class WaitKind : uint8_t { GameTime, RealTime };

// One routine waiting to be resumed: the coroutine to resume (the innermost nested one)
// and the routine it belongs to.
struct QueuedResume {
  std::coroutine_handle<> handle;
  uint32_t record;
  uint32_t generation;
};

// The part of the scheduler that the inline waits write to.
struct RoutineQueues {
  std::vector<QueuedResume> nextFrame;
};

// The routine being resumed right now, like a CPU's current-thread register: the scheduler
// sets it around every resume (and restores it, since a routine may start another inline),
// and a wait reads it to queue itself. This keeps routine frames small, which keeps
// thousands of waiting routines in cache. Main thread only.
struct RoutineContext {
  RoutineQueues* queues = nullptr;
  uint32_t record = 0;
  uint32_t generation = 0;
};
inline RoutineContext currentRoutine;

struct RoutineHandle {
  uint32_t index = 0;
  uint32_t generation = 0;
  constexpr bool IsNull() const { return index == 0; }
  constexpr bool operator==(const RoutineHandle&) const = default;
};

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  // A nested routine that ends hands back to the routine awaiting it by resuming it, and one
  // that ends in its first step lets the awaiting routine go straight on. Neither returns a
  // handle to resume: that would need tail calls, which the web build's WebAssembly lacks.
  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Handle finished) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    // The routine waiting on this one, if nested and past its first step.
    std::coroutine_handle<> continuation;

    // Frames come from the routine frame pool (main thread only, as the scheduler is), so
    // starting a routine in a warm game does not go to the heap.
    static void* operator new(std::size_t size) { return RoutineFramePool::Allocate(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { RoutineFramePool::Free(frame, size); }

    Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    // Game code does not throw; an escaping exception is a bug and stops the program here.
    void unhandled_exception() const noexcept { std::terminate(); }

    // Only the engine's waits and nested routines can be awaited: anything else would
    // suspend a routine that nothing ever resumes.
    const NextFrame& await_transform(const NextFrame& wait) const noexcept { return wait; }
    const Seconds& await_transform(const Seconds& wait) const noexcept { return wait; }
    const RealSeconds& await_transform(const RealSeconds& wait) const noexcept { return wait; }
    Routine& await_transform(Routine& nested) const noexcept { return nested; }
    Routine&& await_transform(Routine&& nested) const noexcept { return static_cast<Routine&&>(nested); }
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = other.handle_;
      other.handle_ = nullptr;
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  bool Valid() const { return static_cast<bool>(handle_); }
  // Hands the coroutine over to the scheduler.
  Handle Release() {
    Handle h = handle_;
    handle_ = nullptr;
    return h;
  }

  // Awaiting a routine runs it as a nested step of the awaiting one, starting at once;
  // the awaiting routine continues in the same frame as the nested one ends.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  bool await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_ = nullptr;
};

// Resumes in the next frame's routine step. Inline: it is the hot path of every routine.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    currentRoutine.queues->nextFrame.push_back({h, currentRoutine.record, currentRoutine.generation});
  }
  void await_resume() const noexcept {}
};

// Resumes in the first frame whose game time has reached now + seconds; never in the
// current frame, so a wait of 0 resumes in the next one.
struct Seconds {
  float seconds;
  explicit Seconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// As Seconds, in real time: not held by the time scale.
struct RealSeconds {
  float seconds;
  explicit RealSeconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

}  // namespace engine
