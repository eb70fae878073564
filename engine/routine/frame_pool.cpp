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

// A frame of a size no list has free is cut from the current block, so the first routine
// of a new kind in a level starts without the heap too; a block lasts for a few hundred
// frames, and what is left of one too small for a frame stays unused.
constexpr std::size_t BLOCK = 64 * 1024;
// Blocks keep the alignment operator new gives.
constexpr std::size_t BLOCK_HEADER = 16;

// Plain arrays and pointers with no destructor: frames may still end during static
// destruction. Each list links its frames through their last word; LeakSanitizer follows
// only words that are not poisoned, and the start of a frame, where the compiler keeps the
// addresses that resume and destroy it, stays poisoned. Blocks are linked through their
// first word, from the newest.
void* freeLists[CLASSES];
void* blocks = nullptr;
char* blockCursor = nullptr;
char* blockEnd = nullptr;
std::size_t newFrames = 0;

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

void* CutFromBlock(std::size_t bytes) {
  if (static_cast<std::size_t>(blockEnd - blockCursor) < bytes) {
    char* block = static_cast<char*>(::operator new(BLOCK));
    *reinterpret_cast<void**>(block) = blocks;
    blocks = block;
    blockCursor = block + BLOCK_HEADER;
    blockEnd = block + BLOCK;
    Poison(blockCursor, BLOCK - BLOCK_HEADER);
  }
  void* frame = blockCursor;
  blockCursor += bytes;
  Unpoison(frame, bytes);
  return frame;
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
  ++newFrames;
  return sizeClass < CLASSES ? CutFromBlock(ClassBytes(sizeClass)) : ::operator new(size);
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

std::size_t RoutineFramePool::NewFrames() { return newFrames; }

}  // namespace engine
