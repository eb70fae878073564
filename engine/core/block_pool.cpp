/*
 * Blocks are numbered in the order first handed out, and each number is stored just behind its
 * block. Free uses it to find the block's bit; Allocate takes the lowest set bit, or a new number
 * when none is set.
 */
#include "engine/core/block_pool.h"

#include <bit>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace engine {

namespace {

// For example, 28 rounded up to a multiple of 8 is 35 / 8 * 8 = 32.
std::size_t RoundUp(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

void Poison([[maybe_unused]] void* block, [[maybe_unused]] std::size_t bytes) {
#if defined(__SANITIZE_ADDRESS__)
  ASAN_POISON_MEMORY_REGION(block, bytes);
#endif
}

void Unpoison([[maybe_unused]] void* block, [[maybe_unused]] std::size_t bytes) {
#if defined(__SANITIZE_ADDRESS__)
  ASAN_UNPOISON_MEMORY_REGION(block, bytes);
#endif
}

}  // namespace

BlockPool::BlockPool(std::size_t blockSize, std::size_t alignment, std::size_t blocksPerChunk)
    : blockSize_(blockSize),
      stride_(RoundUp(blockSize + sizeof(uint32_t), alignment)),
      alignment_(alignment),
      blocksPerChunk_(blocksPerChunk) {}

BlockPool::~BlockPool() {
  for (unsigned char* chunk : chunks_) {
    // Blocks freed earlier are still poisoned, so the whole chunk is unpoisoned before it goes
    // back to the heap.
    Unpoison(chunk, stride_ * blocksPerChunk_);
    ::operator delete(chunk, std::align_val_t(alignment_));
  }
}

unsigned char* BlockPool::Block(uint32_t number) const {
  // With 64 blocks per chunk, number 70 is slot 6 of chunk 1.
  return chunks_[number / blocksPerChunk_] + number % blocksPerChunk_ * stride_;
}

uint32_t& BlockPool::NumberOf(void* block) const {
  return *std::launder(reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(block) + blockSize_));
}

void* BlockPool::Allocate() {
  std::size_t word = lowestFree_ / 64;
  while (word < free_.size() && free_[word] == 0) ++word;
  uint32_t number;
  if (word < free_.size()) {
    // The lowest set bit is the lowest free block: bit 3 of word 1 is number 67.
    number = static_cast<uint32_t>(word * 64 + std::countr_zero(free_[word]));
    // Clears just that lowest set bit, marking the block as taken.
    free_[word] &= free_[word] - 1;
    lowestFree_ = number + 1;
  } else {
    lowestFree_ = used_ + 1;
    number = used_++;
    if (number % 64 == 0) free_.push_back(0);
    if (number / blocksPerChunk_ == chunks_.size()) {
      chunks_.push_back(static_cast<unsigned char*>(
          ::operator new(stride_ * blocksPerChunk_, std::align_val_t(alignment_))));
    }
  }
  unsigned char* block = Block(number);
  Unpoison(block, blockSize_);
  ::new (block + blockSize_) uint32_t(number);
  return block;
}

void BlockPool::Free(void* block) noexcept {
  uint32_t number = NumberOf(block);
  // Only the block's own bytes are poisoned; the number behind them stays readable for the next
  // Free.
  Poison(block, blockSize_);
  free_[number / 64] |= uint64_t{1} << (number % 64);
  if (number < lowestFree_) lowestFree_ = number;
}

}  // namespace engine
