#include "engine/core/listener_list.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "bench/support/alloc_counter.h"

namespace {

using List = engine::ListenerList<>;

// Listeners named by letter; `remove` lists the letters taken off before the call.
struct OrderCase {
  std::string added;
  std::string removed;
  std::string called;
};

class ListenerListOrder : public ::testing::TestWithParam<OrderCase> {};

// Short lists live inside the list, longer ones go on to the heap: removing in either part
// moves the later ones up, in order, and what is added after goes last.
TEST_P(ListenerListOrder, CallsTheLiveListenersInTheOrderTheyWereAdded) {
  const OrderCase& c = GetParam();
  List list;
  std::string called;
  std::vector<List::Id> ids;
  for (char name : c.added) ids.push_back(list.Add([&called, name] { called += name; }));
  for (char name : c.removed) list.Remove(ids[static_cast<std::size_t>(name - 'a')]);
  list.Add([&called] { called += '+'; });
  list.Call();
  EXPECT_EQ(called, c.called + "+");
  EXPECT_EQ(list.Count(), c.called.size() + 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, ListenerListOrder,
                         ::testing::Values(OrderCase{"abc", "", "abc"}, OrderCase{"abc", "b", "ac"},
                                           OrderCase{"abcdef", "a", "bcdef"}, OrderCase{"abcdef", "e", "abcdf"},
                                           OrderCase{"abcdefgh", "bdfh", "aceg"},
                                           OrderCase{"abcdefg", "abcdefg", ""}));

TEST(ListenerListTest, AListenerAddedOrRemovedDuringACallCountsFromTheNextOne) {
  List list;
  std::string called;
  List::Id second = 0;
  // Past the ones kept inside, so the call's additions grow the heap part under it.
  for (int i = 0; i < 5; ++i) list.Add([&called] { called += '.'; });
  list.Add([&] {
    called += 'a';
    for (int i = 0; i < 8; ++i) list.Add([&called] { called += 'n'; });
    list.Remove(second);
  });
  second = list.Add([&called] { called += 'b'; });
  list.Call();
  EXPECT_EQ(called, ".....a");
  called.clear();
  list.Call();
  EXPECT_EQ(called, ".....a" + std::string(8, 'n'));
}

// A panel shown for the first time in play wires its buttons and labels: lists this short
// take and drop their listeners without the heap, the first time too.
TEST(ListenerListTest, AShortListTakesAndDropsListenersWithoutTheHeap) {
  List list;
  int calls = 0;
  int* counter = &calls;
  bench::AllocationScope scope;
  for (int round = 0; round < 3; ++round) {
    std::array<List::Id, List::INLINE> ids{};
    for (List::Id& id : ids) id = list.Add([counter] { ++*counter; });
    list.Call();
    for (List::Id id : ids) list.Remove(id);
  }
  EXPECT_EQ(scope.Count(), 0u);
  EXPECT_EQ(calls, 3 * static_cast<int>(List::INLINE));
  EXPECT_EQ(list.Count(), 0u);
}

}  // namespace
