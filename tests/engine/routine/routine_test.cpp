#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/frame/frame_driver.h"

using engine::FrameDriver;
using engine::NextFrame;
using engine::RealSeconds;
using engine::Routine;
using engine::RoutineHandle;
using engine::Seconds;
using ::testing::ElementsAre;

namespace {

class Host : public engine::Component {
 public:
  std::vector<std::string> log;

  Routine Frames(std::string name, int count) {
    for (int i = 0; i < count; ++i) {
      log.push_back(name + std::to_string(i));
      co_await NextFrame();
    }
    log.push_back(name + ".end");
  }
  Routine GameWait(float seconds) {
    log.push_back("wait");
    co_await Seconds(seconds);
    log.push_back("waited");
  }
  Routine RealWait(float seconds) {
    co_await RealSeconds(seconds);
    log.push_back("real");
  }
  Routine Inner() {
    log.push_back("inner.begin");
    co_await NextFrame();
    log.push_back("inner.end");
  }
  Routine Outer() {
    log.push_back("outer.begin");
    co_await Inner();
    log.push_back("outer.after");
    co_await Inner();
    log.push_back("outer.end");
  }
  Routine Immediate() {
    log.push_back("immediate");
    co_return;
  }
  // Its frame holds the buffer across the wait: larger than any size class of the pool.
  Routine Large() {
    std::array<char, 4096> buffer{};
    buffer.back() = 1;
    co_await NextFrame();
    log.push_back("large " + std::to_string(buffer.front() + buffer.back()));
  }
  Routine StopsItself() {
    log.push_back("before");
    StopAllRoutines();
    log.push_back("rest of step");
    co_await NextFrame();
    log.push_back("never");
  }
};

class RoutineTest : public ::testing::Test {
 protected:
  FrameDriver driver;
  engine::Scene& scene = driver.GetScene();
  Host& host = scene.CreateObject("host").AddComponent<Host>();

  std::vector<std::string> Take() {
    auto out = std::move(host.log);
    host.log.clear();
    return out;
  }
};

TEST_F(RoutineTest, TheFirstStepRunsInsideTheStartingCallAndEachWaitIsOneFrame) {
  host.StartRoutine(host.Frames("f", 2));
  EXPECT_THAT(Take(), ElementsAre("f0"));
  driver.Step(0.25f);
  EXPECT_THAT(Take(), ElementsAre("f1"));
  driver.Step(0.25f);
  EXPECT_THAT(Take(), ElementsAre("f.end"));
  EXPECT_EQ(scene.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, ARoutineThatNeverWaitsEndsInItsStartingCall) {
  RoutineHandle h = host.StartRoutine(host.Immediate());
  EXPECT_THAT(Take(), ElementsAre("immediate"));
  EXPECT_FALSE(scene.Routines().IsRunning(h));
}

TEST_F(RoutineTest, GameSecondsAreHeldByTimeScaleZeroAndRealSecondsAreNot) {
  host.StartRoutine(host.GameWait(0.5f));
  host.StartRoutine(host.RealWait(0.5f));
  Take();
  driver.Clock().SetTimeScale(0.0f);
  driver.Run(4, 0.25f);
  EXPECT_THAT(Take(), ElementsAre("real"));
  driver.Clock().SetTimeScale(1.0f);
  driver.Step(0.25f);
  EXPECT_TRUE(Take().empty());
  driver.Step(0.25f);
  EXPECT_THAT(Take(), ElementsAre("waited"));
}

TEST_F(RoutineTest, AWaitOfZeroSecondsResumesInTheNextFrame) {
  host.StartRoutine(host.GameWait(0.0f));
  EXPECT_THAT(Take(), ElementsAre("wait"));
  driver.Clock().SetTimeScale(0.0f);
  driver.Step(0.25f);
  EXPECT_THAT(Take(), ElementsAre("waited"));
}

TEST_F(RoutineTest, NestedRoutinesRunInsideTheirParentAndHandBackInTheSameFrame) {
  host.StartRoutine(host.Outer());
  EXPECT_THAT(Take(), ElementsAre("outer.begin", "inner.begin"));
  driver.Step(0.1f);
  EXPECT_THAT(Take(), ElementsAre("inner.end", "outer.after", "inner.begin"));
  driver.Step(0.1f);
  EXPECT_THAT(Take(), ElementsAre("inner.end", "outer.end"));
}

TEST_F(RoutineTest, StoppingOneLeavesTheOthersAndStopAllEndsEveryOne) {
  RoutineHandle a = host.StartRoutine(host.Frames("a", 5));
  host.StartRoutine(host.Frames("b", 5));
  host.StartRoutine(host.Outer());
  Take();
  host.StopRoutine(a);
  EXPECT_FALSE(scene.Routines().IsRunning(a));
  driver.Step(0.1f);
  EXPECT_THAT(Take(), ElementsAre("b1", "inner.end", "outer.after", "inner.begin"));
  host.StopAllRoutines();
  driver.Run(3, 0.1f);
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(scene.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, ARoutineStoppingItselfFinishesItsCurrentStepOnly) {
  host.StartRoutine(host.StopsItself());
  driver.Step(0.1f);
  EXPECT_THAT(Take(), ElementsAre("before", "rest of step"));
}

TEST_F(RoutineTest, DeactivationAndDestructionStopRoutinesButDisablingDoesNot) {
  host.StartRoutine(host.Frames("a", 3));
  Take();
  host.SetEnabled(false);
  driver.Step(0.1f);
  EXPECT_THAT(Take(), ElementsAre("a1"));
  host.GetGameObject().SetActive(false);
  driver.Step(0.1f);
  EXPECT_TRUE(Take().empty());

  host.GetGameObject().SetActive(true);
  host.StartRoutine(host.Frames("b", 3));
  Take();
  scene.Destroy(host.GetGameObject());
  driver.Step(0.1f);  // resumed before the end-of-frame destruction
  driver.Step(0.1f);
  EXPECT_EQ(scene.Routines().RunningCount(), 0u);
}

// A routine's frame goes back to the pool when it ends, is stopped, or its scene goes; as
// many routines as were alive at once start again without the heap.
TEST_F(RoutineTest, FramesOfRoutinesThatAreOverServeTheNextOnesWithoutTheHeap) {
  auto startThree = [this] {
    for (int i = 0; i < 3; ++i) host.StartRoutine(host.Outer());
  };
  startThree();
  driver.Run(2, 0.1f);
  ASSERT_EQ(scene.Routines().RunningCount(), 0u);
  const std::vector<std::string> firstRun = Take();
  const std::size_t heap = engine::RoutineFramePool::HeapAllocations();

  startThree();
  driver.Run(2, 0.1f);
  EXPECT_EQ(Take(), firstRun) << "reused frames run as new ones did";
  startThree();
  host.StopAllRoutines();
  {
    FrameDriver other;
    Host& elsewhere = other.GetScene().CreateObject("elsewhere").AddComponent<Host>();
    for (int i = 0; i < 3; ++i) elsewhere.StartRoutine(elsewhere.Outer());
  }
  EXPECT_EQ(engine::RoutineFramePool::HeapAllocations(), heap);
}

TEST_F(RoutineTest, AFrameTooLargeForThePoolComesFromTheHeapEachTime) {
  for (int round = 0; round < 2; ++round) {
    const std::size_t heap = engine::RoutineFramePool::HeapAllocations();
    host.StartRoutine(host.Large());
    driver.Step(0.1f);
    EXPECT_THAT(Take(), ElementsAre("large 1"));
    EXPECT_EQ(engine::RoutineFramePool::HeapAllocations(), heap + 1);
  }
}

TEST_F(RoutineTest, ThousandsOfWaitingRoutinesAllResume) {
  for (int i = 0; i < 1000; ++i) host.StartRoutine(host.GameWait(0.01f * static_cast<float>(i % 10)));
  Take();
  driver.Step(0.05f);
  driver.Step(0.05f);
  EXPECT_EQ(Take().size(), 1000u);
}

}  // namespace
