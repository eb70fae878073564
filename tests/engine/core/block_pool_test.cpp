/*
 * Checks a pool of equal blocks through the addresses it hands out, then the typed pool that
 * constructs and destroys objects in such slots. Blocks are carved from chunks of a given count,
 * and freed ones come back lowest first before unused ones are touched. The tests return what they
 * took before the pool goes out of scope.
 */
#include "engine/core/block_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace {

uintptr_t Address(const void* p) { return reinterpret_cast<uintptr_t>(p); }

TEST(BlockPoolTest, BlocksMadeOneAfterAnotherLieSideBySideAndAligned) {
  struct Case {
    std::size_t size;
    std::size_t alignment;
  };
  for (Case c : {Case{24, 8}, Case{100, 16}, Case{272, 16}, Case{48, 64}}) {
    engine::BlockPool pool(c.size, c.alignment, 8);
    std::vector<void*> blocks;
    for (int i = 0; i < 8; ++i) blocks.push_back(pool.Allocate());
    const uintptr_t stride = Address(blocks[1]) - Address(blocks[0]);
    EXPECT_GE(stride, c.size) << "size " << c.size;
    // Room for the block and at most four bytes more, rounded up to the alignment. For 24 bytes at
    // 8 that allows 24 or 32, as 28 rounds up to 32. All eight blocks fit one chunk, which is why
    // one stride holds throughout.
    EXPECT_LT(stride, c.size + 4 + c.alignment) << "size " << c.size;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      EXPECT_EQ(Address(blocks[i]) % c.alignment, 0u) << "size " << c.size << ", block " << i;
      EXPECT_EQ(Address(blocks[i]), Address(blocks[0]) + i * stride) << "size " << c.size << ", block " << i;
    }
    for (void* b : blocks) pool.Free(b);
  }
}

TEST(BlockPoolTest, FreedBlocksAreHandedOutAgainLowestFirstBeforeNewOnes) {
  engine::BlockPool pool(40, 8, 4);
  std::vector<void*> blocks;
  for (int i = 0; i < 10; ++i) blocks.push_back(pool.Allocate());  // three chunks
  // Freed out of order and across all three chunks, so neither the last freed nor the first freed
  // could come back as block 2.
  for (int i : {9, 2, 5, 6}) pool.Free(blocks[i]);
  EXPECT_EQ(pool.Allocate(), blocks[2]);
  EXPECT_EQ(pool.Allocate(), blocks[5]);
  EXPECT_EQ(pool.Allocate(), blocks[6]);
  EXPECT_EQ(pool.Allocate(), blocks[9]);
  void* fresh = pool.Allocate();
  for (void* b : blocks) EXPECT_NE(fresh, b);
  // Writing a whole block leaves the pool's own bookkeeping alone.
  std::vector<unsigned char> pattern(40, 0xAB);
  for (void* b : blocks) std::copy(pattern.begin(), pattern.end(), static_cast<unsigned char*>(b));
  pool.Free(blocks[3]);
  pool.Free(blocks[1]);
  EXPECT_EQ(pool.Allocate(), blocks[1]);
  EXPECT_EQ(pool.Allocate(), blocks[3]);
  for (void* b : blocks) pool.Free(b);
  pool.Free(fresh);
}

TEST(BlockPoolTest, SlotPoolMakesAndDestroysItsObjectsInPlace) {
  // Counts live objects through a reference to the test's own variable, so a constructor or
  // destructor that is left out or run twice shows up.
  struct Counted {
    explicit Counted(int v, int& alive) : value(v), alive(alive) { ++alive; }
    ~Counted() { --alive; }
    int value;
    int& alive;
  };
  int alive = 0;
  engine::SlotPool<Counted> pool;
  Counted& a = pool.Make(1, alive);
  Counted& b = pool.Make(2, alive);
  EXPECT_EQ(alive, 2);
  EXPECT_EQ(a.value + b.value, 3);
  pool.Free(a);
  EXPECT_EQ(alive, 1);
  Counted& c = pool.Make(3, alive);
  EXPECT_EQ(&c, &a) << "the freed slot is used again";
  EXPECT_EQ(c.value, 3);
  pool.Free(b);
  pool.Free(c);
  EXPECT_EQ(alive, 0);
}

#if defined(__SANITIZE_ADDRESS__)
TEST(BlockPoolTest, AFreeBlockIsPoisonedUntilItIsHandedOutAgain) {
  engine::BlockPool pool(64, 16);
  void* block = pool.Allocate();
  // Null means that no byte of the region is poisoned. After the free, the first and the last byte
  // are probed, so the poison has to cover the block from end to end.
  EXPECT_EQ(__asan_region_is_poisoned(block, 64), nullptr);
  pool.Free(block);
  EXPECT_TRUE(__asan_address_is_poisoned(block));
  EXPECT_TRUE(__asan_address_is_poisoned(static_cast<char*>(block) + 63));
  EXPECT_EQ(pool.Allocate(), block);
  EXPECT_EQ(__asan_region_is_poisoned(block, 64), nullptr);
  pool.Free(block);
}
#endif

}  // namespace
