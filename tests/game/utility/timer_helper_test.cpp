/*
 * Runs TimerHelper in quarter-second frames and records the frame in which its callback arrives.
 * The callback is bound to the Ring operation of a small Alarm component, which writes its current
 * frame number into a vector owned by the test. StartTimer begins a wait in game time or real
 * time, CancelTimer stops the latest one, and destroying the timer ends its waits. The final test
 * takes the same path with the timer and its callback loaded from JSON.
 */
#include "game/utility/timer_helper.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/data/asset_database.h"
#include "engine/data/data_source.h"
#include "engine/data/template.h"
#include "engine/frame/frame_driver.h"
#include "engine/scene/scene.h"
#include "engine/scene/type_builder.h"
#include "game/shared/event_channel.h"
#include "support/data_errors.h"

using Verdane::Utility::TimerHelper;

namespace {

// The operation a timer's event calls: notes the frame it came in.
class Alarm : public engine::Component {
 public:
  // This points to a vector owned by the test and must be set before Ring can be called.
  std::vector<int>* frames = nullptr;
  int frame = 0;
  void Ring() { frames->push_back(frame); }
  // Registering Ring by name is what lets AddBinding find it from the string.
  static void Reflect(engine::TypeBuilder<Alarm>& type) { type.Operation("Ring", &Alarm::Ring); }
};

}  // namespace

ENGINE_REGISTER_AS(Alarm, engine::Component, "TestTimerAlarm")

namespace {

constexpr float DT = 0.25f;

class TimerHelperTest : public ::testing::Test {
 protected:
  engine::FrameDriver driver;
  engine::GameObject& object = driver.GetScene().CreateObject("Timer");
  TimerHelper& timer = object.AddComponent<TimerHelper>();
  Alarm& alarm = driver.GetScene().CreateObject("Alarm").AddComponent<Alarm>();
  std::vector<int> rings;  // the frames the event came in

  void SetUp() override {
    alarm.frames = &rings;
    // A fatal failure in SetUp keeps the test body from running with an unbound callback.
    ASSERT_TRUE(timer.callback.AddBinding(alarm, "Ring"));
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      // The counter goes up before the step, so an event in the first frame is noted as 1.
      ++alarm.frame;
      driver.Step(DT);
    }
  }
};

TEST_F(TimerHelperTest, StartsWithNothingSet) {
  TimerHelper fresh;
  EXPECT_EQ(fresh.duration, 0.0f);
  EXPECT_FALSE(fresh.isRealtime);
  EXPECT_TRUE(fresh.callback.Empty());
}

struct WaitCase {
  const char* name;
  float duration;
  bool isRealtime;
  float timeScale;
  std::vector<int> rings;
};

TEST_F(TimerHelperTest, FiresOnceItsTimeBaseHasRunItsDuration) {
  const WaitCase cases[] = {
      {"game time", 1.0f, false, 1.0f, {4}},
      {"game time in slow motion", 1.0f, false, 0.5f, {8}},
      {"game time while paused", 1.0f, false, 0.0f, {}},
      {"real time while paused", 1.0f, true, 0.0f, {4}},
      {"real time in slow motion", 1.0f, true, 0.5f, {4}},
      {"zero duration", 0.0f, false, 1.0f, {1}},
      {"zero duration while paused", 0.0f, false, 0.0f, {1}},
  };
  // At 0.25 per frame a duration of 1 takes 4 frames. Half speed adds 0.125 of game time per frame
  // and takes 8, while real time ignores the scale. A zero duration fires in the first frame even
  // when paused.
  for (const WaitCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has its own driver, so a time scale or a timer still waiting in the paused case
    // cannot reach the next one.
    engine::FrameDriver d;
    auto& t = d.GetScene().CreateObject("Timer").AddComponent<TimerHelper>();
    std::vector<int> frames;
    auto& a = d.GetScene().CreateObject("Alarm").AddComponent<Alarm>();
    a.frames = &frames;
    ASSERT_TRUE(t.callback.AddBinding(a, "Ring"));
    t.duration = c.duration;
    t.isRealtime = c.isRealtime;
    d.Clock().SetTimeScale(c.timeScale);
    d.Step(DT);  // the scale applies from this frame on
    a.frame = 0;
    t.StartTimer();
    // Twelve frames outlast the longest expected wait of 8 and leave room for an unwanted second
    // ring to show.
    for (int i = 0; i < 12; ++i) {
      ++a.frame;
      d.Step(DT);
    }
    EXPECT_EQ(frames, c.rings);
  }
}

TEST_F(TimerHelperTest, TheDurationIsReadWhenTheTimerStarts) {
  timer.duration = 0.5f;
  timer.StartTimer();
  // The running timer keeps 0.5 and rings in frame 2. Had it used the new value, it would ring in
  // frame 8.
  timer.duration = 2.0f;
  Frames(8);
  EXPECT_EQ(rings, std::vector<int>{2});
}

TEST_F(TimerHelperTest, TwoStartsRunTwoTimersAndCancelStopsTheLaterOnly) {
  timer.duration = 1.0f;
  timer.StartTimer();
  Frames(2);
  timer.StartTimer();
  Frames(8);
  // The first timer starts at frame 0 and rings at 4. The second starts at 2 and rings at 6, so a
  // new start does not replace a running timer.
  EXPECT_EQ(rings, (std::vector<int>{4, 6}));

  // Only the list is cleared; the frame counter stands at 10. The timer started now rings at 14,
  // and the cancelled one would have rung at 16.
  rings.clear();
  timer.StartTimer();
  Frames(2);
  timer.StartTimer();
  timer.CancelTimer();
  Frames(8);
  EXPECT_EQ(rings, std::vector<int>{14});
  timer.CancelTimer();  // after it fired: harmless
}

TEST_F(TimerHelperTest, ADestroyedTimerNeverCalls) {
  struct Case {
    const char* name;
    bool wholeObject;
  } cases[] = {{"its object destroyed", true}, {"the component destroyed", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::FrameDriver d;
    engine::GameObject& o = d.GetScene().CreateObject("Timer");
    auto& t = o.AddComponent<TimerHelper>();
    std::vector<int> frames;
    auto& a = d.GetScene().CreateObject("Alarm").AddComponent<Alarm>();
    a.frames = &frames;
    ASSERT_TRUE(t.callback.AddBinding(a, "Ring"));
    t.duration = 1.0f;
    t.StartTimer();
    d.Step(DT);
    // Destroying only the component leaves its object alive, so the wait must be tied to the
    // component as well as to the object.
    if (c.wholeObject) {
      d.GetScene().Destroy(o);
    } else {
      d.GetScene().Destroy(t);
    }
    d.Run(8, DT);
    EXPECT_TRUE(frames.empty());
    // The pending wait must be gone from the scene, not merely kept from calling back.
    EXPECT_EQ(d.GetScene().Routines().RunningCount(), 0u);
  }
}

TEST_F(TimerHelperTest, IsWiredFromData) {
  engine::MemorySource source({
      {"channels/onDone.json", R"({"type": "EventChannel"})"},
      {"props/timer.json", R"({"type": "Template", "root": {"name": "Timer", "components": [
          {"type": "TimerHelper", "duration": 0.5, "isRealtime": true,
           "callback": [{"asset": "channels/onDone", "operation": "Raise"}]}]}})"},
  });
  engine::AssetDatabase db;
  db.Load(source);
  ASSERT_TRUE(db.Errors().empty()) << test::ErrorLines(db.Errors());
  int done = 0;
  db.Find<EventChannel<>>("channels/onDone")->AddListener([&] { ++done; });
  engine::GameObject& copy = db.Find<engine::Template>("props/timer")->Instantiate(driver.GetScene());
  auto* loaded = copy.GetComponent<TimerHelper>();
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->duration, 0.5f);
  EXPECT_TRUE(loaded->isRealtime);
  // With game time stopped, the callback can only arrive if isRealtime was loaded and is
  // respected. Two frames of 0.25 then cover the duration of 0.5.
  driver.Clock().SetTimeScale(0.0f);
  // Looking StartTimer up by name also checks that it is registered as an operation.
  const engine::OperationInfo* start = loaded->Type().FindOperation("StartTimer", nullptr);
  ASSERT_NE(start, nullptr);
  start->invoke(*loaded, nullptr);
  driver.Run(2, DT);
  EXPECT_EQ(done, 1);
}

}  // namespace
