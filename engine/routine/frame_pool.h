// RoutineFramePool: the memory of routines' coroutine frames. A frame that ends goes on a
// free list of its size class and the next routine of that size takes it, so a warm game
// starts routines (nested ones too: each `co_await Inner()` is a frame) without the heap.
// A frame no list has is cut from a block of 64 KiB that the heap gives at once, so the
// first routines of a kind seldom go to the heap either.
//
// Main thread only, as the scheduler and the current-routine register are: routines are
// made and destroyed by the thread that owns the scene's objects, one thread at a time (a
// session loaded on another thread is handed over whole, after a join), so the lists take
// no lock and cost a routine start a few instructions.
//
// The lists keep the most frames of each size that were ever alive at once; they and the
// blocks stay reachable from here until exit, so leak checkers do not report them. Under
// the address sanitizer a listed frame is poisoned (but for the word that links it), and so
// is the part of a block not cut yet, so using a routine's frame after it ended is reported.
#pragma once

#include <cstddef>

namespace engine {

class RoutineFramePool {
 public:
  static void* Allocate(std::size_t size);
  static void Free(void* frame, std::size_t size) noexcept;
  // Frames made anew so far: their size class had none free (cut from a block), or they
  // were larger than the largest class (from the heap). Steady at warm game frames, which
  // tests check.
  static std::size_t NewFrames();
};

}  // namespace engine
