#include "engine/routine/frame_pool.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace engine {

namespace {

// Frames here are a few hundred bytes; rounding to 16 keeps the classes few and the waste
// small. Larger frames are rare enough to come from the heap every time.
constexpr std::size_t GRANULE = 16;
constexpr std::size_t CLASSES = 128;

// Plain arrays with no destructor: frames may still end during static destruction. Each
// list links its frames through their last word; LeakSanitizer follows only words that are
// not poisoned, and the start of a frame, where the compiler keeps the addresses that resume
// and destroy it, stays poisoned.
void* freeLists[CLASSES];
std::size_t heapAllocations = 0;

std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / GRANULE; }
std::size_t ClassBytes(std::size_t sizeClass) { return (sizeClass + 1) * GRANULE; }
void* LinkAddress(void* frame, std::size_t sizeClass) {
  return static_cast<char*>(frame) + ClassBytes(sizeClass) - sizeof(void*);
}

void Poison([[maybe_unused]] void* frame, [[maybe_unused]] std::size_t bytes) {
#if defined(__SANITIZE_ADDRESS__)
  ASAN_POISON_MEMORY_REGION(frame, bytes);
#endif
}

void Unpoison([[maybe_unused]] void* frame, [[maybe_unused]] std::size_t bytes) {
#if defined(__SANITIZE_ADDRESS__)
  ASAN_UNPOISON_MEMORY_REGION(frame, bytes);
#endif
}

}  // namespace

void* RoutineFramePool::Allocate(std::size_t size) {
  const std::size_t sizeClass = ClassOf(size);
  if (sizeClass < CLASSES) {
    if (void* frame = freeLists[sizeClass]) {
      freeLists[sizeClass] = *static_cast<void**>(LinkAddress(frame, sizeClass));
      Unpoison(frame, ClassBytes(sizeClass));
      return frame;
    }
  }
  ++heapAllocations;
  return ::operator new(sizeClass < CLASSES ? ClassBytes(sizeClass) : size);
}

void RoutineFramePool::Free(void* frame, std::size_t size) noexcept {
  const std::size_t sizeClass = ClassOf(size);
  if (sizeClass >= CLASSES) {
    ::operator delete(frame);
    return;
  }
  ::new (LinkAddress(frame, sizeClass)) void*(freeLists[sizeClass]);
  freeLists[sizeClass] = frame;
  Poison(frame, ClassBytes(sizeClass) - sizeof(void*));
}

std::size_t RoutineFramePool::HeapAllocations() { return heapAllocations; }

}  // namespace engine
