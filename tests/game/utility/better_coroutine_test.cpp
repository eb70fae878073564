#include "game/utility/better_coroutine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/frame/frame_driver.h"
#include "engine/scene/scene.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Verdane::Utility::BetterCoroutine;

namespace {

class Host : public engine::Component {};

// Writes every callback as "FRAME:WHAT", frame 0 being the call that started the run.
class BetterCoroutineTest : public ::testing::Test {
 protected:
  engine::FrameDriver driver;
  Host& host = driver.GetScene().CreateObject("Host").AddComponent<Host>();
  std::vector<std::string> calls;
  int frame = 0;

  void Note(const std::string& what) { calls.push_back(std::to_string(frame) + ":" + what); }
  BetterCoroutine::Callback Marker(const char* what) {
    return [this, what] { Note(what); };
  }
  BetterCoroutine::ActionCallback Progress() {
    return [this](float t) {
      char text[32];
      std::snprintf(text, sizeof text, "a%g", static_cast<double>(t));
      Note(text);
    };
  }
  std::unique_ptr<BetterCoroutine> Run(float delay, float step) {
    return BetterCoroutine::CreateCoroutine(host, delay, step, Marker("s"), Progress(), Marker("e"));
  }
  void Frames(int count, float dt) {
    for (int i = 0; i < count; ++i) {
      ++frame;
      driver.Step(dt);
    }
  }
};

struct RunCase {
  const char* name;
  float delay;
  float step;
  float dt;
  int frames;
  std::vector<std::string> calls;
};

TEST_F(BetterCoroutineTest, CallsBackOnTheFramesOfItsModeThenClosesWithTheDuration) {
  const RunCase cases[] = {
      {"every frame", 1.0f, 0.0f, 0.25f, 8, {"0:s", "1:a0.25", "2:a0.5", "3:a0.75", "4:a1", "5:a1.25", "5:a1", "5:e"}},
      {"every 0.5 s", 1.0f, 0.5f, 0.25f, 8, {"0:s", "2:a0.5", "4:a1", "5:a1", "5:e"}},
      {"a step that does not divide the frame time restarts its count",
       0.5f,
       0.1f,
       0.04f,
       16,
       {"0:s", "3:a0.12", "6:a0.24", "9:a0.36", "12:a0.48", "13:a0.5", "13:e"}},
      {"a step longer than the duration", 1.0f, 2.0f, 0.25f, 8, {"0:s", "5:a1", "5:e"}},
      {"a frame longer than the duration", 0.1f, 0.0f, 0.25f, 3, {"0:s", "1:a0.25", "1:a0.1", "1:e"}},
      {"a duration of zero still waits a frame", 0.0f, 0.0f, 0.25f, 3, {"0:s", "1:a0.25", "1:a0", "1:e"}},
      {"a negative duration runs inside Start", -1.0f, 0.0f, 0.25f, 3, {"0:s", "0:a-1", "0:e"}},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.name);
    calls.clear();
    frame = 0;
    auto run = Run(c.delay, c.step);
    EXPECT_EQ(run->IsRunning(), c.delay >= 0.0f);
    EXPECT_EQ(run->Duration(), c.delay);
    Frames(c.frames, c.dt);
    EXPECT_THAT(calls, ElementsAreArray(c.calls));
    EXPECT_FALSE(run->IsRunning());
  }
}

TEST_F(BetterCoroutineTest, APlainDelayedCallComesOnTheFirstFramePastItsDelay) {
  auto run = BetterCoroutine::CreateCoroutine(host, 0.5f, Marker("done"));
  Frames(5, 0.25f);
  EXPECT_THAT(calls, ElementsAre("3:done"));
}

TEST_F(BetterCoroutineTest, StopEndsTheRunWithoutAnotherCallAndLeavesItRunning) {
  auto run = Run(1.0f, 0.0f);
  Frames(2, 0.25f);
  run->Stop();
  Frames(6, 0.25f);
  EXPECT_THAT(calls, ElementsAre("0:s", "1:a0.25", "2:a0.5"));
  EXPECT_TRUE(run->IsRunning());
  EXPECT_EQ(driver.GetScene().Routines().RunningCount(), 0u);
}

TEST_F(BetterCoroutineTest, AGameTimeScaleOfZeroHoldsTheRun) {
  auto run = Run(1.0f, 0.0f);
  Frames(2, 0.25f);
  driver.Clock().SetTimeScale(0.0f);
  Frames(10, 0.25f);
  EXPECT_EQ(calls.back(), "12:a0.5");
  EXPECT_TRUE(run->IsRunning());
  driver.Clock().SetTimeScale(1.0f);
  calls.clear();
  Frames(4, 0.25f);
  EXPECT_THAT(calls, ElementsAre("13:a0.75", "14:a1", "15:a1.25", "15:a1", "15:e"));
}

TEST_F(BetterCoroutineTest, ADestroyedHostEndsTheRunWithoutCallsOrCrash) {
  auto run = Run(1.0f, 0.0f);
  Frames(1, 0.25f);
  driver.GetScene().DestroyImmediate(host.GetGameObject());
  Frames(8, 0.25f);
  EXPECT_THAT(calls, ElementsAre("0:s", "1:a0.25"));
  EXPECT_TRUE(run->IsRunning());
  run->Stop();
  run->Start();
  EXPECT_THAT(calls, ElementsAre("0:s", "1:a0.25"));
}

TEST_F(BetterCoroutineTest, DroppingTheObjectEndsItsRun) {
  auto run = Run(1.0f, 0.0f);
  Frames(1, 0.25f);
  run.reset();
  Frames(8, 0.25f);
  EXPECT_THAT(calls, ElementsAre("0:s", "1:a0.25"));
  EXPECT_EQ(driver.GetScene().Routines().RunningCount(), 0u);
}

struct TimingCase {
  const char* name;
  float delay;
  float step;
  float newDelay;
  float newStep;
  std::vector<std::string> calls;  // after the change, made between frames 2 and 3
};

TEST_F(BetterCoroutineTest, UpdateTimingIsReadAtTheNextCheckButTheModeStaysAsItWasChosen) {
  const TimingCase cases[] = {
      {"a duration shortened below the elapsed time", 2.0f, 0.0f, 0.25f, 0.0f, {"3:a0.75", "3:a0.25", "3:e"}},
      {"a duration lengthened", 0.5f, 0.0f, 1.0f, 0.0f, {"3:a0.75", "4:a1", "5:a1.25", "5:a1", "5:e"}},
      {"a step given to a run of every frame", 1.0f, 0.0f, 1.0f, 0.5f,
       {"3:a0.75", "4:a1", "5:a1.25", "5:a1", "5:e"}},
      {"a shorter step", 2.0f, 1.0f, 1.0f, 0.25f, {"3:a0.75", "4:a1", "5:a1.25", "5:a1", "5:e"}},
  };
  for (const TimingCase& c : cases) {
    SCOPED_TRACE(c.name);
    frame = 0;
    auto run = Run(c.delay, c.step);
    Frames(2, 0.25f);
    calls.clear();
    run->UpdateTiming(c.newDelay, c.newStep);
    EXPECT_EQ(run->Duration(), c.newDelay);
    Frames(4, 0.25f);
    EXPECT_THAT(calls, ElementsAreArray(c.calls));
  }
}

TEST_F(BetterCoroutineTest, ARunStartsAgainFromZeroAndTakesNewCallbacksAtTheirNextCall) {
  auto run = Run(0.5f, 0.0f);
  Frames(3, 0.25f);
  calls.clear();
  run->Start();
  EXPECT_TRUE(run->IsRunning());
  Frames(1, 0.25f);
  run->SetActionCallback([this](float) { Note("new"); });
  run->SetEndCallback(nullptr);
  Frames(3, 0.25f);
  EXPECT_THAT(calls, ElementsAre("3:s", "4:a0.25", "5:new", "6:new", "6:new"));
  EXPECT_FALSE(run->IsRunning());
}

}  // namespace
