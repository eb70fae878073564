/*
 * Drives components that move their object up and down, or down first when reversed, and compares
 * positions after hand-stepped frames. AddMover sets a start place and a straight curve, so the
 * expected heights follow the plain wave.
 */
#include "game/utility/ping_pong_mover.h"

#include <gtest/gtest.h>

#include "engine/frame/frame_driver.h"
#include "engine/scene/game_object.h"
#include "support/expect_near.h"

namespace {

using Verdane::Utility::PingPongMover;

PingPongMover& AddMover(engine::Scene& scene, engine::Vec3 start, bool reverse) {
  engine::GameObject& o = scene.CreateObject("Bobber");
  o.GetTransform().SetPosition(start);
  auto& mover = o.AddComponent<PingPongMover>();
  mover.easeCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  mover.isReverse = reverse;
  return mover;
}

TEST(PingPongMoverTest, BobsAlongATriangleWaveOfGameTimeOnlyUpAndDown) {
  engine::FrameDriver driver;
  PingPongMover& up = AddMover(driver.GetScene(), {3, 1, -2}, false);
  PingPongMover& down = AddMover(driver.GetScene(), {0, 0, 0}, true);
  // Times add up to 0.2, 0.5, 1, 1.25, 1.5 and 2 s; the lift is half the triangle wave, peaking at
  // 0.5 after 1 s and back at 0 after 2 s.
  struct Sample {
    float frame;  // seconds in this frame
    float lift;   // above the start, at the end of the frame
  } samples[] = {{0.2f, 0.1f}, {0.3f, 0.25f}, {0.5f, 0.5f}, {0.25f, 0.375f}, {0.25f, 0.25f}, {0.5f, 0.0f}};
  for (const Sample& s : samples) {
    up.GetTransform().SetPosition({9, 9, 9});  // pushed aside: only the height is the mover's
    driver.Step(s.frame);
    test::ExpectNear(up.GetTransform().Position(), {3, 1 + s.lift, -2});
    test::ExpectNear(down.GetTransform().Position(), {0, -s.lift, 0});
  }
}

TEST(PingPongMoverTest, HoldsWhileTheGameIsPausedAndScalesWithSpeedAndMagnitude) {
  engine::FrameDriver driver;
  PingPongMover& mover = AddMover(driver.GetScene(), {}, false);
  mover.speed = 2.0f;
  mover.magnitude = 2.0f;
  // 0.25 s × speed 2 = 0.5, × magnitude 2 = a lift of 1.
  driver.Step(0.25f);
  EXPECT_NEAR(mover.GetTransform().Position().y, 1.0f, 1e-5f);
  driver.Clock().SetTimeScale(0.0f);
  // If time still ran, these frames would bring the wave back to 0.
  driver.Run(3, 0.25f);
  EXPECT_NEAR(mover.GetTransform().Position().y, 1.0f, 1e-5f);
}

}  // namespace
