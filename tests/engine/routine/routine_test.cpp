/*
 * Runs coroutines as routines of a component and checks in which frame each part of them happens.
 * The host's routines write to a log as they go; a test starts some, steps the driver, and takes
 * the log after each step, so the expected lists show what ran when. The first part runs inside
 * StartRoutine, later parts when a step finds their wait over. Other tests cover stopping, the
 * reuse of coroutine frames and the sweeping of stale timers, read from the counters of the
 * scheduler and the frame pool.
 */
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

  // `name` is taken by value because the coroutine outlives the call, and a reference to the
  // caller's temporary would dangle after the first wait. Frames("f", 2) logs f0 at the start, f1
  // one frame later and f.end the frame after that.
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
    // With no co_await in the body, this co_return is what makes the function a coroutine.
    co_return;
  }
  Routine ImmediateThenWait() {
    co_await Immediate();
    log.push_back("after");
    co_await NextFrame();
    log.push_back("next frame");
  }
  // `depth` routines, each awaiting the next; the innermost waits `frames` frames.
  Routine Chain(int depth, int frames) {
    // Begins are logged from the outermost in, ends from the innermost out: Chain(1, 1) gives
    // begin1, begin0 and, a frame later, end0, end1.
    log.push_back("begin" + std::to_string(depth));
    if (depth == 0) {
      for (int i = 0; i < frames; ++i) co_await NextFrame();
    } else {
      co_await Chain(depth - 1, frames);
    }
    log.push_back("end" + std::to_string(depth));
  }
  // Its frame holds the buffer across the wait: larger than any size class of the pool.
  Routine Large() {
    std::array<char, 4096> buffer{};
    // Written before the wait and read after it, so the buffer has to survive the suspension;
    // front 0 plus back 1 logs "large 1".
    buffer.back() = 1;
    co_await NextFrame();
    log.push_back("large " + std::to_string(buffer.front() + buffer.back()));
  }
  Routine StopsItself() {
    log.push_back("before");
    // Called from within the routine it stops, so the coroutine must stay alive until it reaches
    // its next wait.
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
    // A moved-from vector is valid but not promised to be empty, so it is cleared before the next
    // step logs to it.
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
  // The handle is of a routine that was over before StartRoutine returned; asking about it must
  // still be answered.
  EXPECT_FALSE(scene.Routines().IsRunning(h));
}

TEST_F(RoutineTest, GameSecondsAreHeldByTimeScaleZeroAndRealSecondsAreNot) {
  host.StartRoutine(host.GameWait(0.5f));
  host.StartRoutine(host.RealWait(0.5f));
  Take();
  driver.Clock().SetTimeScale(0.0f);
  // One real second passes while game time stands still, so only the real wait of 0.5 s comes due.
  driver.Run(4, 0.25f);
  EXPECT_THAT(Take(), ElementsAre("real"));
  driver.Clock().SetTimeScale(1.0f);
  // The game wait still needs its full 0.5 s: the first quarter leaves it waiting, and the second
  // brings it exactly to its deadline, which counts as passed.
  driver.Step(0.25f);
  EXPECT_TRUE(Take().empty());
  driver.Step(0.25f);
  EXPECT_THAT(Take(), ElementsAre("waited"));
}

// Waits of zero seconds queued during a frame, from an update and from a physics step: the
// frame's resume phase comes after both, and must still leave them for the next frame.
class ZeroWaiter : public engine::Component {
 public:
  static constexpr int64_t QUEUED_IN = 3;  // a frame in full swing: started, stepping physics
  int queued = 0;
  std::vector<std::pair<std::string, int64_t>> resumed;  // which wait, in which frame

  void FixedUpdate() override { Queue("physics"); }
  void Update() override { Queue("update"); }

 private:
  void Queue(const std::string& from) {
    if (Frame() != QUEUED_IN) return;
    queued += 2;
    StartRoutine(Wait(from + " game", false));
    StartRoutine(Wait(from + " real", true));
  }
  int64_t Frame() const { return GetScene().Clock().FrameCount(); }
  Routine Wait(std::string name, bool real) {
    if (real) {
      co_await RealSeconds(0.0f);
    } else {
      co_await Seconds(0.0f);
    }
    // The frame is read after the wait, so it is the one that resumed the routine, not the one
    // that queued it.
    resumed.emplace_back(std::move(name), Frame());
  }
};

TEST_F(RoutineTest, AWaitOfZeroSecondsQueuedInAFrameResumesInTheNextOne) {
  ZeroWaiter& waiter = scene.CreateObject("waiter").AddComponent<ZeroWaiter>();
  // A frame as long as the fixed delta gives frame 3 one physics step, so two waits come from it
  // and two from the update; a second physics step would make `queued` 6.
  driver.Run(ZeroWaiter::QUEUED_IN, engine::GameClock::DEFAULT_FIXED_DELTA);
  ASSERT_EQ(waiter.queued, 4) << "queued from one physics step and one update";
  EXPECT_TRUE(waiter.resumed.empty()) << "nothing resumes in the frame that queued it";
  driver.Step(engine::GameClock::DEFAULT_FIXED_DELTA);
  constexpr int64_t NEXT = ZeroWaiter::QUEUED_IN + 1;
  // Compared without order: the test fixes the frame in which each wait resumes, not which goes
  // first.
  EXPECT_THAT(waiter.resumed,
              ::testing::UnorderedElementsAre(std::pair<std::string, int64_t>{"physics game", NEXT},
                                              std::pair<std::string, int64_t>{"physics real", NEXT},
                                              std::pair<std::string, int64_t>{"update game", NEXT},
                                              std::pair<std::string, int64_t>{"update real", NEXT}));
}

TEST_F(RoutineTest, AWaitOfZeroSecondsResumesInTheNextFrame) {
  host.StartRoutine(host.GameWait(0.0f));
  EXPECT_THAT(Take(), ElementsAre("wait"));
  // Game time no longer advances, but a wait of zero is due already, so it must resume even so.
  driver.Clock().SetTimeScale(0.0f);
  driver.Step(0.25f);
  EXPECT_THAT(Take(), ElementsAre("waited"));
}

TEST_F(RoutineTest, NestedRoutinesRunInsideTheirParentAndHandBackInTheSameFrame) {
  host.StartRoutine(host.Outer());
  EXPECT_THAT(Take(), ElementsAre("outer.begin", "inner.begin"));
  driver.Step(0.1f);
  // One step ends the first inner routine, carries the outer one on and starts the second inner
  // one; neither handing back nor starting costs a frame.
  EXPECT_THAT(Take(), ElementsAre("inner.end", "outer.after", "inner.begin"));
  driver.Step(0.1f);
  EXPECT_THAT(Take(), ElementsAre("inner.end", "outer.end"));
}

TEST_F(RoutineTest, ANestedChainHandsBackAllTheWayUpInTheFrameItsInnermostEnds) {
  struct Case {
    int depth;
    int frames;  // 0: the whole chain ends in its starting call
  };
  for (Case c : {Case{1, 0}, Case{3, 0}, Case{1, 1}, Case{3, 1}, Case{3, 2}}) {
    SCOPED_TRACE(testing::Message() << "depth " << c.depth << ", frames " << c.frames);
    std::vector<std::string> begins;
    std::vector<std::string> ends;
    // For depth 3 this expects begin3 down to begin0, then end0 up to end3.
    for (int d = c.depth; d >= 0; --d) begins.push_back("begin" + std::to_string(d));
    for (int d = 0; d <= c.depth; ++d) ends.push_back("end" + std::to_string(d));
    RoutineHandle h = host.StartRoutine(host.Chain(c.depth, c.frames));
    std::vector<std::string> started = Take();
    // With no frame to wait for, the ends follow the begins within the starting call, and the loop
    // over frames below is skipped.
    if (c.frames == 0) begins.insert(begins.end(), ends.begin(), ends.end());
    EXPECT_EQ(started, begins);
    for (int frame = 1; frame <= c.frames; ++frame) {
      EXPECT_TRUE(scene.Routines().IsRunning(h));
      driver.Step(0.1f);
      // Until the innermost routine ends, no parent may run, so the log of each earlier frame has
      // to be empty.
      EXPECT_EQ(Take(), frame == c.frames ? ends : std::vector<std::string>{});
    }
    EXPECT_FALSE(scene.Routines().IsRunning(h));
    EXPECT_EQ(scene.Routines().RunningCount(), 0u);
  }
}

TEST_F(RoutineTest, ARoutineGoesOnAfterANestedOneThatEndedAtOnce) {
  RoutineHandle h = host.StartRoutine(host.ImmediateThenWait());
  // Awaiting a routine that has already ended must not suspend the parent: "after" belongs to the
  // starting call.
  EXPECT_THAT(Take(), ElementsAre("immediate", "after"));
  EXPECT_TRUE(scene.Routines().IsRunning(h));
  driver.Step(0.1f);
  EXPECT_THAT(Take(), ElementsAre("next frame"));
  EXPECT_FALSE(scene.Routines().IsRunning(h));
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
  // Gives the stopped routine a frame in which it would log "never" if it were still scheduled.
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

  // Only the object is active again; the component has stayed disabled since the first half of the
  // test.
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
  // Read once the first run has filled the pool. Every later start must find its frames there, so
  // the count may not move again.
  const std::size_t heap = engine::RoutineFramePool::NewFrames();

  startThree();
  driver.Run(2, 0.1f);
  EXPECT_EQ(Take(), firstRun) << "reused frames run as new ones did";
  startThree();
  host.StopAllRoutines();
  {
    FrameDriver other;
    Host& elsewhere = other.GetScene().CreateObject("elsewhere").AddComponent<Host>();
    // The pool is shared between drivers, so these start on the frames StopAllRoutines has just
    // given back; had stopping kept them, the count would rise. They are still waiting when
    // `other` is destroyed.
    for (int i = 0; i < 3; ++i) elsewhere.StartRoutine(elsewhere.Outer());
  }
  EXPECT_EQ(engine::RoutineFramePool::NewFrames(), heap);
}

TEST_F(RoutineTest, AFrameTooLargeForThePoolComesFromTheHeapEachTime) {
  // The second round shows that the large frame was not kept: the count goes up by one again.
  for (int round = 0; round < 2; ++round) {
    const std::size_t heap = engine::RoutineFramePool::NewFrames();
    host.StartRoutine(host.Large());
    driver.Step(0.1f);
    EXPECT_THAT(Take(), ElementsAre("large 1"));
    EXPECT_EQ(engine::RoutineFramePool::NewFrames(), heap + 1);
  }
}

TEST_F(RoutineTest, ThousandsOfWaitingRoutinesAllResume) {
  // Delays run from 0 to 0.09 s, a hundred routines on each, so two steps of 0.05 s bring all of
  // them due.
  for (int i = 0; i < 1000; ++i) host.StartRoutine(host.GameWait(0.01f * static_cast<float>(i % 10)));
  // Drops the thousand "wait" entries, so the size below counts only routines that resumed.
  Take();
  driver.Step(0.05f);
  driver.Step(0.05f);
  EXPECT_EQ(Take().size(), 1000u);
}

// Most frames nothing is due and the scheduler only looks at the heaps' tops; the timers of
// routines stopped long before their deadlines are swept out all the same, also while
// nothing comes due, so starting and stopping long waits does not grow the heaps.
TEST_F(RoutineTest, TimersOfStoppedRoutinesAreSweptWhileNothingIsDue) {
  engine::Scheduler& routines = scene.Routines();
  for (int frame = 0; frame < 50; ++frame) {
    std::vector<RoutineHandle> handles;
    for (int i = 0; i < 100; ++i) {
      // Half wait on game time and half on real time, so both heaps fill, with deadlines that no
      // step here comes near.
      handles.push_back(host.StartRoutine(i % 2 ? host.GameWait(1.0e6f) : host.RealWait(1.0e6f)));
    }
    for (RoutineHandle h : handles) host.StopRoutine(h);
    driver.Step(0.02f);
    // Each frame adds 100 timers, 50 of each kind. Unswept they would pass this bound of 128 in
    // the second frame and reach 5000 by the last.
    ASSERT_LE(routines.TimerCount(), 2 * 64u) << "frame " << frame;
  }
  // A due timer among many stale ones still resumes in its frame.
  host.StartRoutine(host.GameWait(0.01f));
  Take();
  driver.Step(0.02f);
  EXPECT_THAT(Take(), ElementsAre("waited"));
  EXPECT_EQ(routines.RunningCount(), 0u);
}

}  // namespace
