#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/shared/event_channel.h"
#include "game/shared/shared_constant.h"
#include "game/shared/shared_list.h"
#include "game/shared/shared_variable.h"
#include "game/shared/value_ref.h"

namespace {

TEST(SharedVariableTest, WritesStoreTheValueAndNotifyListenersWithIt) {
  SharedVariable<float> energy;
  std::vector<float> seen;
  auto id = energy.AddChangeListener([&](const float& v) { seen.push_back(v); });
  energy.SetValue(25.0f);
  energy.SetValue(25.0f);
  EXPECT_EQ(energy.GetValue(), 25.0f);
  EXPECT_EQ(seen, (std::vector<float>{25.0f, 25.0f}));
  energy.RemoveChangeListener(id);
  energy.SetValue(3.0f);
  EXPECT_EQ(seen.size(), 2u);
}

TEST(ValueRefTest, ReadsInlineVariableAndConstant) {
  SharedVariable<float> variable;
  variable.SetValue(4.0f);
  SharedConstant<float> constant(9.0f);
  ValueRef<float> inlined = 2.0f;
  ValueRef<float> fromVariable = ValueRef<float>::Of(variable);
  ValueRef<float> fromConstant = ValueRef<float>::Of(constant);
  EXPECT_EQ(inlined.GetValue(), 2.0f);
  EXPECT_EQ(fromVariable.GetValue(), 4.0f);
  EXPECT_EQ(fromConstant.GetValue(), 9.0f);
  variable.SetValue(5.0f);
  EXPECT_EQ(fromVariable.GetValue(), 5.0f);
}

TEST(ValueRefTest, WritesGoInlineOrToTheVariableAndAreRefusedForAConstant) {
  SharedVariable<int> variable;
  SharedConstant<int> constant(3);
  ValueRef<int> inlined = 1;
  ValueRef<int> fromVariable = ValueRef<int>::Of(variable);
  ValueRef<int> fromConstant = ValueRef<int>::Of(constant);
  EXPECT_TRUE(inlined.SetValue(7));
  EXPECT_EQ(inlined.GetValue(), 7);
  EXPECT_TRUE(fromVariable.SetValue(8));
  EXPECT_EQ(variable.GetValue(), 8);
  engine::LogCapture log;
  EXPECT_FALSE(fromConstant.SetValue(9));
  EXPECT_EQ(constant.GetValue(), 3);
  EXPECT_EQ(fromConstant.GetValue(), 3);
  EXPECT_EQ(log.Entries().size(), 1u);
}

TEST(ValueRefTest, AReferenceToAMissingAssetIsUnassignedAndReadsTheDefault) {
  ValueRef<int> missing;
  missing.SetVariable(nullptr);
  EXPECT_FALSE(missing.IsAssigned());
  EXPECT_EQ(missing.GetValue(), 0);
  EXPECT_FALSE(missing.SetValue(4));
  ValueRef<int> inlined;
  EXPECT_TRUE(inlined.IsAssigned());
}

TEST(EventChannelTest, ListenersAddedOrRemovedDuringARaiseDoNotBreakIt) {
  EventChannel<> channel;
  std::vector<std::string> calls;
  EventChannel<>::Listeners::Id second = 0;
  EventChannel<>::Listeners::Id third = 0;
  channel.AddListener([&] {
    calls.push_back("first");
    channel.RemoveListener(third);  // not reached yet: skipped in this raise
    channel.AddListener([&] { calls.push_back("added"); });  // waits for the next raise
  });
  second = channel.AddListener([&] {
    calls.push_back("second");
    channel.RemoveListener(second);  // removing itself while it runs
  });
  third = channel.AddListener([&] { calls.push_back("third"); });
  channel.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  calls.clear();
  channel.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST(EventChannelTest, AValueChannelPassesItsValue) {
  EventChannel<int> channel;
  int got = 0;
  channel.AddListener([&](const int& v) { got = v; });
  channel.Raise(3);
  EXPECT_EQ(got, 3);
}

TEST(SharedListTest, AddRemoveCountAndIndex) {
  SharedList<int> list;
  list.Add(1);
  list.Add(2);
  list.Add(1);
  EXPECT_EQ(list.Count(), 3);
  EXPECT_TRUE(list.Remove(1));
  EXPECT_EQ(list[0], 2);
  EXPECT_EQ(list[1], 1);
  EXPECT_FALSE(list.Remove(5));
  EXPECT_TRUE(list.InRange(1));
  EXPECT_FALSE(list.InRange(2));
}

}  // namespace
