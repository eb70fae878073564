/*
 * Checks a component that caps a body's speed at each physics step and lets the cap be replaced
 * for good or for a limited time. Plain tests set a velocity, step once and compare; the override
 * tests probe the cap in force through CapSeen. The limiter must have started in an earlier frame
 * before a probe means anything.
 */
#include "game/utility/velocity_limiter.h"

#include <gtest/gtest.h>

#include "engine/frame/frame_driver.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/game_object.h"
#include "support/expect_near.h"

namespace {

using Verdane::Utility::VelocityLimiter;

TEST(VelocityLimiterTest, ScalesAFasterBodyDownToTheCapAtTheNextPhysicsStepAndLeavesASlowerOne) {
  struct Case {
    engine::Vec3 velocity;
    float cap;
    // The direction is kept: (30, 40, 0) has length 50, so a cap of 10 scales it by 0.2 to (6, 8,
    // 0). The second body moves at exactly its cap and is left alone.
    engine::Vec3 expected;
  } cases[] = {{{30, 40, 0}, 10, {6, 8, 0}}, {{3, 4, 0}, 5, {3, 4, 0}}, {{0, 0, -12}, 10, {0, 0, -10}}};
  for (const Case& c : cases) {
    engine::FrameDriver driver;
    // Zero gravity, so that only the limiter can change the velocity.
    driver.AddModule<engine::PhysicsWorld>(engine::Vec3::Zero());
    engine::GameObject& ball = driver.GetScene().CreateObject("Ball");
    auto& body = ball.AddComponent<engine::Rigidbody>();
    // Kept inactive until the cap and the body are filled in, so the limiter cannot start half set
    // up.
    ball.SetActive(false);
    auto& limiter = ball.AddComponent<VelocityLimiter>();
    limiter.maxVelocity = c.cap;
    limiter.OnValidate();  // the editor fills the body from the limiter's own object
    ball.SetActive(true);
    driver.Step(0.02f);  // the limiter starts; its physics steps begin with the next frame
    body.SetVelocity(c.velocity);
    driver.Step(0.02f);
    test::ExpectNear(body.Velocity(), c.expected);
  }
}

TEST(VelocityLimiterTest, WithoutABodyItDoesNothing) {
  engine::FrameDriver driver;
  driver.GetScene().CreateObject("Empty").AddComponent<VelocityLimiter>().OnValidate();
  driver.Run(2, 0.02f);
}

// The cap the limiter applies now: a body sent at 50 units per second for one physics step.
class VelocityLimiterOverrideTest : public ::testing::Test {
 protected:
  VelocityLimiterOverrideTest() {
    engine::GameObject& ball = driver.GetScene().CreateObject("Ball");
    body = &ball.AddComponent<engine::Rigidbody>();
    ball.SetActive(false);
    limiter = &ball.AddComponent<VelocityLimiter>();
    limiter->maxVelocity = 30.0f;
    limiter->OnValidate();
    ball.SetActive(true);
  }
  // Each probe also advances the clock by 0.02 s, which counts towards a running override.
  float CapSeen() {
    body->SetVelocity({0, 50, 0});
    driver.Step(0.02f);
    return body->Velocity().y;
  }

  engine::FrameDriver driver;
  engine::Rigidbody* body = nullptr;
  VelocityLimiter* limiter = nullptr;
};

TEST_F(VelocityLimiterOverrideTest, ASecondTemporaryOverrideRestartsTheClockAndRestoresOnce) {
  limiter->TemporarilyOverrideMaxVelocity(5, 2);
  driver.Step(0.4f);
  driver.Step(0.6f);
  EXPECT_FLOAT_EQ(CapSeen(), 5.0f);
  limiter->TemporarilyOverrideMaxVelocity(5, 2);  // at 1.02 s: over at 3.02 s
  driver.Step(0.7f);
  driver.Step(0.8f);
  EXPECT_FLOAT_EQ(CapSeen(), 5.0f) << "the first override's end, at 2 s, was dropped";
  // The clock now stands at 2.54 + 0.5 = 3.04 s, past the second end. The cap returns to 30, not
  // to the 5 that was in force when the second override began.
  driver.Step(0.5f);
  EXPECT_FLOAT_EQ(CapSeen(), 30.0f);
  limiter->OverrideMaxVelocity(20);
  driver.Step(2.5f);
  EXPECT_FLOAT_EQ(CapSeen(), 20.0f) << "nothing restores a second time";
}

TEST_F(VelocityLimiterOverrideTest, ATemporaryOverrideCountsRealTimeWhileTheGameIsPaused) {
  driver.Clock().SetTimeScale(0.0f);
  limiter->TemporarilyOverrideMaxVelocity(5, 2);
  driver.Step(1.5f);
  // Physics needs running game time, so the pause is lifted for the probe only; real time stands
  // at 1.5 s here and passes 2 s after the next pause.
  driver.Clock().SetTimeScale(1.0f);
  EXPECT_FLOAT_EQ(CapSeen(), 5.0f);
  driver.Clock().SetTimeScale(0.0f);
  driver.Step(0.6f);
  driver.Clock().SetTimeScale(1.0f);
  EXPECT_FLOAT_EQ(CapSeen(), 30.0f);
}

TEST_F(VelocityLimiterOverrideTest, AnOverrideDuringATemporaryOneIsUndoneWhenTheTemporaryOneEnds) {
  limiter->TemporarilyOverrideMaxVelocity(5, 2);
  driver.Step(1.0f);
  // Does not change what will be restored: at 2.12 s the cap goes back to 30, the value from
  // before the temporary override.
  limiter->OverrideMaxVelocity(20);
  EXPECT_FLOAT_EQ(CapSeen(), 20.0f);
  driver.Step(1.1f);
  EXPECT_FLOAT_EQ(CapSeen(), 30.0f);
}

}  // namespace
