// BlockPool: memory for many objects of one size, handed out from chunks that never move,
// the lowest free block first. Objects made one after another lie side by side, as in an
// array, and a pool whose objects come and go (a level destroyed and built again) stays
// packed at its front, so a pass over them in the order they were made reads memory in order
// instead of wherever the heap put each one among everything else.
//
// Not thread-safe; an owner used from several threads locks around it. Under the address
// sanitizer a free block is poisoned, so using an object after it was destroyed is reported.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

namespace engine {

class BlockPool {
 public:
  BlockPool(std::size_t blockSize, std::size_t alignment, std::size_t blocksPerChunk = 64);
  ~BlockPool();
  BlockPool(const BlockPool&) = delete;
  BlockPool& operator=(const BlockPool&) = delete;

  void* Allocate();
  // `block` must come from this pool's Allocate.
  void Free(void* block) noexcept;

 private:
  unsigned char* Block(uint32_t number) const;
  uint32_t& NumberOf(void* block) const;

  std::size_t blockSize_;
  std::size_t stride_;  // the block and, after it, its number
  std::size_t alignment_;
  std::size_t blocksPerChunk_;
  std::vector<unsigned char*> chunks_;
  // A bit for each block handed out at least once, set while it is free; no free block lies
  // below `lowestFree_`, where the search for one starts.
  std::vector<uint64_t> free_;
  std::size_t lowestFree_ = 0;
  uint32_t used_ = 0;
};

// Objects of one type in a BlockPool. Everything made must be freed before the pool goes.
template <class T>
class SlotPool {
 public:
  template <class... Args>
  T& Make(Args&&... args) {
    void* block = blocks_.Allocate();
    return *::new (block) T(std::forward<Args>(args)...);
  }
  void Free(T& item) {
    item.~T();
    blocks_.Free(&item);
  }

 private:
  BlockPool blocks_{sizeof(T), alignof(T)};
};

}  // namespace engine
