/*
 * Checks that storage handed back by one lease serves the next without a new allocation, and that
 * leases held at the same time do not share items.
 */
#include "engine/core/reused_storage.h"

#include <gtest/gtest.h>

#include "bench/support/alloc_counter.h"

namespace {

TEST(ReusedStorageTest, ALeaseStartsEmptyWithTheCapacityALongerOneLeftBehind) {
  engine::ReusedStorage<int> storage;
  {
    auto lease = storage.Borrow();
    for (int i = 0; i < 100; ++i) lease->push_back(i);
  }
  // Counting starts after the first lease has grown the storage.
  bench::AllocationScope scope;
  {
    auto lease = storage.Borrow();
    EXPECT_TRUE(lease->empty());
    EXPECT_GE(lease->capacity(), 100u);
    for (int i = 0; i < 100; ++i) lease->push_back(i);
  }
  EXPECT_EQ(scope.Count(), 0u);
}

TEST(ReusedStorageTest, ANestedLeaseHasItsOwnItemsAndTheLargerStorageIsKept) {
  engine::ReusedStorage<int> storage;
  auto outer = storage.Borrow();
  outer->assign({1, 2, 3});
  {
    auto inner = storage.Borrow();
    EXPECT_TRUE(inner->empty());
    inner->assign(50, 7);
  }
  EXPECT_EQ(*outer, (std::vector<int>{1, 2, 3}));
  // outer is still on loan, so this lease gets what inner returned.
  auto again = storage.Borrow();
  EXPECT_TRUE(again->empty());
  EXPECT_GE(again->capacity(), 50u) << "the inner lease's storage was the larger one kept";
}

}  // namespace
