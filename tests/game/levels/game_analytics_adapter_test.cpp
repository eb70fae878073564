/*
 * Drives the adapter's start, complete and fail reports and checks them from two sides: the log
 * line caught by LogCapture and the text of the event file written by the analytics module. A
 * report joins three progression slots, each a number or a text with an alias in front. Unassigned
 * empties the number slots first, so a case fills just those it is about. One case counts heap
 * allocations instead, with the log's minimum level raised to Warning for the time being.
 */
#include <gtest/gtest.h>

#include <string>

#include "bench/support/alloc_counter.h"
#include "engine/core/log.h"
#include "engine/frame/frame_driver.h"
#include "engine/platform/analytics.h"
#include "game/levels/game_analytics_adapter.h"
#include "support/temp_folder.h"

using Verdane::GameAnalyticsAdapter;
using VarType = GameAnalyticsAdapter::GAProgressionVarType;

namespace {

class GameAnalyticsAdapterTest : public ::testing::Test {
 protected:
  test::TempFolder dir;
  engine::FrameDriver driver;
  // Settings() reads dir during construction, and adapter is created in the driver's scene, so the
  // order of these members matters: dir, then driver, then analytics and adapter.
  engine::Analytics& analytics = driver.AddModule<engine::Analytics>(Settings());
  GameAnalyticsAdapter& adapter = driver.GetScene().CreateObject("GA").AddComponent<GameAnalyticsAdapter>();
  SharedVariable<int> level;

  engine::AnalyticsSettings Settings() {
    engine::AnalyticsSettings settings;
    settings.eventLog = dir / "events.jsonl";
    return settings;
  }

  std::string EventLog() { return test::TempFolder::Read(dir / "events.jsonl"); }
  // Every slot assigned but empty, so only what a case sets is reported.
  void Unassigned() {
    // A reference that points at no variable makes its slot report nothing, without a warning. A
    // slot with no reference at all, as after reset(), is the one that warns.
    ValueRef<int> none;
    none.SetVariable(nullptr);
    adapter.progression1Int = adapter.progression2Int = adapter.progression3Int = none;
  }
};

TEST_F(GameAnalyticsAdapterTest, NumberSlotsAreAliasUnderscoreAndThreeDigits) {
  // 4 with offset 1 is 5, padded to Level_005. Three digits are a minimum, so 1234 keeps all four,
  // and -6 + 1 = -5 puts the sign before the padding. An empty alias still leaves its underscore.
  struct Case {
    int value, offset;
    const char* alias;
    const char* expected;
  } cases[] = {{4, 1, "Level", "Level_005"}, {1234, 0, "Level", "Level_1234"}, {-6, 1, "Level", "Level_-005"},
               {0, 0, "Level", "Level_000"}, {7, 0, "", "_007"}};
  for (const Case& c : cases) {
    Unassigned();
    adapter.progression1Int = ValueRef<int>(c.value);
    adapter.progression1Alias = c.alias;
    adapter.levelOffset = c.offset;
    engine::LogCapture log;
    adapter.GA_LevelComplete();
    // The slots are joined by single spaces even when empty, so a lone first slot is followed by
    // two.
    EXPECT_EQ(log.Count(std::string("GA Complete: ") + c.expected + "  "), 1) << c.expected;
  }
}

TEST_F(GameAnalyticsAdapterTest, StartReportsTheSlotsAndSendsTheEvent) {
  Unassigned();
  level.SetValue(7);
  // The slot is tied to the variable, not to its present 7, so the change to 8 below reaches the
  // fail report as Level_009 with no new assignment.
  adapter.progression1Int = ValueRef<int>::Of(level);
  adapter.progression1Alias = "Level";
  adapter.levelOffset = 1;
  engine::LogCapture log;
  adapter.GA_LevelStart();
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(log.Entries()[0].message, "GA Start: Level_008  ");
  EXPECT_EQ(log.Entries()[0].level, engine::LogLevel::Info);
  level.SetValue(8);
  adapter.GA_LevelFail();
  EXPECT_EQ(log.Entries()[1].message, "GA Fail: Level_009  ");
  std::string events = EventLog();
  EXPECT_NE(events.find("\"Level_008\""), std::string::npos) << events;
  EXPECT_NE(events.find("\"Level_009\""), std::string::npos) << events;
}

TEST_F(GameAnalyticsAdapterTest, TextSlotsAndTheMissingValueWarning) {
  Unassigned();
  adapter.progression2_Type = VarType::String;
  adapter.progression2Alias = "World";
  adapter.progression2String = ValueRef<std::string>(std::string("desert"));
  adapter.progression3_Type = VarType::String;
  adapter.progression3String = ValueRef<std::string>(std::string());
  engine::LogCapture log;
  adapter.GA_LevelStart();
  EXPECT_EQ(log.Count("GA Start:  World_desert "), 1) << "an empty text reports nothing, and warns of nothing";
  EXPECT_EQ(log.Count("GA Adapter: No progression value!"), 0);

  adapter.progression1Int.reset();  // a number slot without a reference at all
  // Without this the World_desert line of the first start would be counted again below and give 2.
  log.Clear();
  adapter.GA_LevelStart();
  EXPECT_EQ(log.Count("GA Adapter: No progression value!"), 1);
  EXPECT_EQ(log.Count("GA Start:  World_desert "), 1);
}

// A level ends in the middle of play: with information lines off, as the game runs, the
// report and its event are written in storage the level before left, not from the heap.
TEST_F(GameAnalyticsAdapterTest, ReportingALevelAfterTheFirstAllocatesNothing) {
  SharedVariable<int> levelIndex;
  Unassigned();
  adapter.progression1Int = ValueRef<int>::Of(level);
  adapter.progression1Alias = "Level";
  adapter.progression2Int = ValueRef<int>::Of(levelIndex);
  adapter.progression2Alias = "Template";
  // The minimum level is shared by the whole process, so it is kept here and put back before the
  // expectations, or later cases would lose their information lines.
  const engine::LogLevel shown = engine::Log::MinimumLevel();
  engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
  level.SetValue(1);
  // Left out of the count because this report may still grow the buffers. The slot texts that
  // follow, such as Level_002 and Template_001, are no longer than the ones it writes.
  adapter.GA_LevelStart();
  std::size_t allocations = 0;
  {
    bench::AllocationScope scope;
    adapter.GA_LevelComplete();
    level.SetValue(2);
    levelIndex.SetValue(1);
    adapter.GA_LevelStart();
    adapter.GA_LevelFail();
    // Taken inside the block, before reading the event file back, which allocates strings of its
    // own.
    allocations = scope.Count();
  }
  engine::Log::SetMinimumLevel(shown);
  EXPECT_EQ(allocations, 0u);
  std::string events = EventLog();
  EXPECT_NE(events.find("\"complete\",\"progression1\":\"Level_001\",\"progression2\":\"Template_000\""),
            std::string::npos)
      << events;
  EXPECT_NE(events.find("\"fail\",\"progression1\":\"Level_002\",\"progression2\":\"Template_001\""),
            std::string::npos)
      << events;
}

TEST_F(GameAnalyticsAdapterTest, TheShowFlagsFollowTheSlotTypes) {
  // Only the second slot is changed, so the checks on the first rely on a number being the type a
  // slot starts with.
  adapter.progression2_Type = VarType::String;
  EXPECT_TRUE(adapter.P1ShowInt());
  EXPECT_FALSE(adapter.P1ShowString());
  EXPECT_TRUE(adapter.P2ShowString());
  EXPECT_FALSE(adapter.P2ShowInt());
}

}  // namespace
