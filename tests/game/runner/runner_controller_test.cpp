/*
 * Drives a runner through scripted touches and fixed time steps. A touch layer feeds finger
 * movement to the controller, which steers a side position within the track, moves a target point
 * forward at a speed scaled by a shared variable, and lets a separate body follow that point.
 * Calls such as Move, Stop and RemoveControl switch its phase, and the tests check which motion
 * goes on in which phase. The target point is made in the first frame, so tests that use it step
 * the driver first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/frame/frame_driver.h"
#include "engine/input/scripted_touch_source.h"
#include "engine/input/touch_input.h"
#include "game/runner/runner_controller.h"
#include "support/expect_near.h"

using engine::Vec2;
using engine::Vec3;
using Phase = RunnerController::Phase;

namespace {

constexpr float WIDTH = 1080.0f;  // the touch layer's default screen width

class RunnerControllerTest : public ::testing::Test {
 protected:
  engine::FrameDriver driver;
  engine::TouchInput& input = driver.AddModule<engine::TouchInput>();
  engine::ScriptedTouchSource& script = input.AddSource<engine::ScriptedTouchSource>();
  SharedVariable<float> speedScale;
  engine::GameObject& runnerObject = driver.GetScene().CreateObject("Runner");
  engine::Transform& body = driver.GetScene().CreateObject("Body").GetTransform();
  RunnerController* runner = nullptr;

  void SetUp() override {
    // The object is inactive while its fields are set, so the controller is fully wired by the
    // time it becomes active.
    runnerObject.SetActive(false);
    runner = &runnerObject.AddComponent<RunnerController>();
    runner->body = body;
    runner->trackWidth = Vec2{4, 2};
    runner->trackAreaRoundness = 1.0f;
    runner->forwardSpeed = 10.0f;
    runner->sideSpeed = 6.0f;
    runner->currentSpeedScale = speedScale;
    runnerObject.SetActive(true);
  }
  // Runs at full speed from the next frame on.
  void RunAtFullSpeed() {
    // One frame lets the controller start and make its target point. The scale is then written
    // directly, which skips the usual acceleration from 0.
    driver.Step(0.01f);
    runner->Move(false);
    speedScale.SetValue(1.0f);
  }
  // Drags the finger by `perFrame` pixels in each of `frames` frames of `dt`.
  void Drag(Vec2 perFrame, int frames, float dt) {
    // A Wait ends the script's frame, so one move is delivered per step. The finger is still down
    // when this returns; lift it before starting another drag.
    Vec2 at{500, 500};
    script.Down(0, at).Wait();
    driver.Step(dt);  // the touch begins: no movement yet
    for (int i = 0; i < frames; ++i) {
      at += perFrame;
      script.Move(0, at).Wait();
    }
    driver.Run(frames, dt);
  }
};

TEST_F(RunnerControllerTest, TheSideTargetStaysInsideTheRoundedCrossSection) {
  // Half the track is 2 by 1, so full roundness gives corners of radius 1, here centred at (1, 0).
  // The target (1.9, 0.9) lies (0.9, 0.9) from that centre, a distance of 1.27, and is pulled back
  // to (0.7071, 0.7071), which gives (1.7071, 0.7071). The second target is only 0.95 away and
  // stays.
  struct Case {
    Vec2 size;
    float roundness;
    Vec2 target, clamped;
  } cases[] = {
      {{4, 2}, 1.0f, {1.9f, 0.9f}, {1.7071f, 0.7071f}},  // a corner: onto the arc
      {{4, 2}, 1.0f, {1.9f, 0.3f}, {1.9f, 0.3f}},        // inside the arc: left alone
      {{4, 2}, 0.0f, {1.9f, 0.9f}, {1.9f, 0.9f}},        // a plain rectangle
      {{4, 2}, 0.0f, {3.0f, -5.0f}, {2.0f, -1.0f}},
      {{4, 0}, 0.5f, {1.0f, 0.7f}, {1.0f, 0.0f}},        // a flat track
  };
  for (const Case& c : cases) {
    runner->trackWidth = c.size;
    runner->trackAreaRoundness = c.roundness;
    runner->SetTargetSidePosition(c.target);
    EXPECT_NEAR(runner->TargetSidePos().x, c.clamped.x, 1e-4f) << c.target.x << "," << c.target.y;
    EXPECT_NEAR(runner->TargetSidePos().y, c.clamped.y, 1e-4f) << c.target.x << "," << c.target.y;
    EXPECT_EQ(runner->TargetSidePos().z, 0.0f);
  }
}

TEST_F(RunnerControllerTest, SteeringFollowsTheFingerUpToTwoScreenWidthsPerSecond) {
  // Full speed is two widths per second, or 2 * 1080 * 0.02 = 43.2 pixels in a frame, and moves
  // the target by 6 * 0.02 = 0.12. Half the pixels move it 0.06. The limit applies to the length
  // of the movement, so a diagonal gets 0.7071 of it on each axis.
  const float dt = 0.02f;
  struct Case {
    Vec2 pixelsPerFrame;
    float scale;
    Vec3 moved;  // per frame, in units of sideSpeed × dt
  } cases[] = {
      {{2 * WIDTH * dt, 0}, 1.0f, {1, 0, 0}},                 // exactly full speed
      {{6 * WIDTH * dt, 0}, 1.0f, {1, 0, 0}},                 // faster moves no further
      {{WIDTH * dt, 0}, 1.0f, {0.5f, 0, 0}},
      {{2 * WIDTH * dt, 2 * WIDTH * dt}, 1.0f, {0.70711f, 0.70711f, 0}},  // diagonal: not √2 as far
      {{2 * WIDTH * dt, 0}, 0.0f, {0, 0, 0}},                 // standing still: no steering
  };
  for (const Case& c : cases) {
    // A track this wide keeps the clamping to the cross-section out of the measurement.
    runner->trackWidth = Vec2{100, 100};
    RunAtFullSpeed();
    if (c.scale == 0.0f) runner->Stop(true);  // standing, and aiming to stay so
    runner->SetTargetSidePosition({0, 0});
    Drag(c.pixelsPerFrame, 1, dt);
    test::ExpectNear(runner->TargetSidePos(), c.moved * (6.0f * dt), 1e-4f);
    // Lifting the finger makes the next case begin with a new touch, whose first frame does not
    // steer.
    script.Up(0, {0, 0}).Wait();
    driver.Step(dt);
  }
}

TEST_F(RunnerControllerTest, TheFirstTouchInReadyStartsTheRunUnlessItIsOverTheInterface) {
  runner->SetReady();
  driver.Step(0.02f);
  // Treats the area above y = 1800 as interface, so the touch at 1900 belongs to it and the later
  // one at 500 does not.
  input.SetPointerOverInterfaceTest([](Vec2 p) { return p.y > 1800; });
  script.Down(0, {500, 1900}).Wait();
  driver.Run(2, 0.02f);
  EXPECT_EQ(runner->CurrentPhase(), Phase::Ready);
  script.Up(0, {500, 1900}).Wait().Down(0, {500, 500}).Wait();
  driver.Run(3, 0.02f);
  EXPECT_EQ(runner->CurrentPhase(), Phase::Run);
  EXPECT_EQ(runner->TargetSpeedScale(), 1.0f);
}

TEST_F(RunnerControllerTest, TurnsTakeTheArcAtTheRunnersOwnRadius) {
  // The turn's centre lies 5 to the side, so the middle of the track covers 5 * π / 2 = 7.854
  // units, which takes 0.7854 s at speed 10. One unit further in, the radius is 4 and the time
  // 0.6283 s.
  struct Case {
    float side;
    float seconds;
  } cases[] = {{0.0f, 0.7854f}, {1.0f, 0.6283f}};
  for (const Case& c : cases) {
    engine::Transform& pivot = driver.GetScene().CreateObject("Turn").GetTransform();
    pivot.SetPosition(runner->GetTransform().Position() + Vec3{0, 0, 50});
    engine::Transform& end = driver.GetScene().CreateObject("End", &pivot).GetTransform();
    end.SetLocalPosition({5, 0, 5});
    end.SetLocalEulerAngles({0, 90, 0});
    RunAtFullSpeed();
    // Such a strong factor brings the runner to its side position well before the turn starts, so
    // the radius is constant throughout.
    runner->sideSmoothFactor = 1000.0f;
    runner->SetTargetSideX(c.side);
    driver.Run(10, 0.01f);
    runner->StartHorizontalTurn({5, 0, 0}, 90.0f, pivot, end);
    // Time is counted in whole frames, so the step must be tiny for the result to fall within two
    // steps of the exact value. The frame limit stops a turn that never ends.
    const float dt = 0.0005f;
    int frames = 0;
    while (runner->CurrentPhase() == Phase::Turn && frames < 10000) {
      driver.Step(dt);
      ++frames;
    }
    EXPECT_NEAR(static_cast<float>(frames) * dt, c.seconds, 2 * dt) << "side " << c.side;
    engine::Transform& target = *runner->targetPoint;
    // The target point follows the middle of the track and ends on the hook for both side
    // positions; only the time differs.
    test::ExpectNear(target.Position(), end.Position(), 1e-3f);
    test::ExpectNear(target.Forward(), Vec3(1, 0, 0), 1e-3f);
    driver.Step(dt);
    EXPECT_GT(target.Position().x, end.Position().x) << "on along the hook's forward";
    // Takes the end hook with it, as that is a child of the pivot.
    driver.GetScene().DestroyImmediate(pivot.GetGameObject());
  }
}

TEST_F(RunnerControllerTest, SlowDownsDipAndClimbBack) {
  // The scale changes by 4 per second: down to 0.5 takes 0.5 / 4 = 0.125 s and down to 0.85 takes
  // 0.15 / 4 = 0.0375 s. The climb back takes as long again, hence twice the time plus a margin in
  // the loop.
  struct Case {
    bool slight;
    float low, seconds;
  } cases[] = {{false, 0.5f, 0.125f}, {true, 0.85f, 0.0375f}};
  for (const Case& c : cases) {
    RunAtFullSpeed();
    driver.Step(0.0125f);
    ASSERT_EQ(speedScale.GetValue(), 1.0f);
    if (c.slight) {
      runner->SlowDownSlightly();
    } else {
      runner->SlowDown();
    }
    float lowest = 1.0f;
    float t = 0.0f;
    while (t < 2.0f * c.seconds + 0.1f) {
      driver.Step(0.00125f);
      t += 0.00125f;
      // The lowest point can fall between two steps, so it is tracked over the whole dip and
      // compared with a tolerance.
      lowest = std::fmin(lowest, speedScale.GetValue());
    }
    EXPECT_NEAR(lowest, c.low, 0.01f);
    EXPECT_FLOAT_EQ(speedScale.GetValue(), 1.0f);
  }
}

TEST_F(RunnerControllerTest, AStrongerSlowDownReplacesALightOneAndStopIgnoresBoth) {
  RunAtFullSpeed();
  runner->SlowDownSlightly();
  driver.Step(0.01f);
  runner->SlowDown();
  EXPECT_EQ(runner->TargetSpeedScale(), 0.5f);
  driver.Run(12, 0.01f);  // the light one's wait (0.0375 s) is gone: still aiming low
  EXPECT_EQ(runner->TargetSpeedScale(), 0.5f);
  // The strong slow-down waits 0.125 s. After 0.12 s it still aims at 0.5, and these frames bring
  // the time to 0.17 s, when it aims at full speed again.
  driver.Run(5, 0.01f);
  EXPECT_EQ(runner->TargetSpeedScale(), 1.0f);

  runner->Stop(false);
  runner->SlowDown();
  // A slow-down accepted here would raise the target from 0 to 0.5 and set a stopped runner
  // moving.
  EXPECT_EQ(runner->TargetSpeedScale(), 0.0f);
  driver.Run(100, 0.01f);
  EXPECT_EQ(speedScale.GetValue(), 0.0f);
  EXPECT_EQ(runner->CurrentPhase(), Phase::Stop);
}

TEST_F(RunnerControllerTest, MoveWithResetStartsFromTheBodyAtRest) {
  RunAtFullSpeed();
  runner->SetTargetSideX(1.0f);
  driver.Run(10, 0.02f);
  runner->RemoveControl();
  body.SetPosition({3, 0, 40});  // a challenge moved the character
  runner->Move(true);
  // These checks come before any frame runs, so Move itself must reset the speed and the side
  // position and bring the target point to the body.
  EXPECT_EQ(speedScale.GetValue(), 0.0f);
  EXPECT_EQ(runner->TargetSidePos(), Vec3());
  EXPECT_EQ(runner->CurrentSidePos(), Vec3());
  test::ExpectNear(runner->targetPoint->Position(), {3, 0, 40});
  driver.Step(0.1f);
  EXPECT_GT(runner->targetPoint->Position().z, 40.0f);
}

TEST_F(RunnerControllerTest, UncontrolledStopsFollowingButFloatingGoesOn) {
  runner->floating = true;
  RunAtFullSpeed();
  runner->SetTargetSideX(1.5f);
  driver.Run(3, 0.02f);
  runner->RemoveControl();
  Vec3 held = body.Position();
  float lean = body.LocalEulerAngles().z;
  driver.Run(5, 0.02f);
  // The position is compared exactly, since without control the body must not be written at all,
  // while its tilt is still being eased.
  EXPECT_EQ(body.Position(), held);
  EXPECT_NE(body.LocalEulerAngles().z, lean) << "the tilt still eases";
  float y1 = runnerObject.GetTransform().LocalPosition().y;
  driver.Run(5, 0.02f);
  EXPECT_NE(runnerObject.GetTransform().LocalPosition().y, y1) << "the pulse goes on";
}

TEST_F(RunnerControllerTest, AMissingTargetPointIsMadeAtStart) {
  driver.Step(0.01f);
  ASSERT_TRUE(runner->targetPoint);
  EXPECT_EQ(runner->targetPoint->Name(), "Tgt");
  EXPECT_EQ(runner->targetPoint->Parent(), &runnerObject.GetTransform());
  // Until SetReady or Move is called the runner is under no control, so starting the scene does
  // not set it running.
  EXPECT_EQ(runner->CurrentPhase(), Phase::Uncontrolled);
}

}  // namespace
