/*
 * Checks how rigidbodies move and how they share placement with transforms. Tests set up a body,
 * change it through forces, velocity, sleep or its transform, run a number of fixed steps and
 * compare the result with the motion worked out by hand; 50 steps of STEP make one second. Later
 * tests cover which colliders make up a body, including children that come and go. The last group
 * checks what is left in the physics world when a body is disabled or its object destroyed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "physics_fixture.h"
#include "support/expect_near.h"

using engine::ForceMode;
using engine::GameObject;
using engine::Rigidbody;
using engine::Vec3;

using test::ExpectNear;

namespace {

constexpr float STEP = 0.02f;

class RigidbodyTest : public test::PhysicsTest {};

struct ImpulseCase {
  float mass;
  Vec3 impulse;
  bool inWorld;
};

class ImpulseTest : public test::PhysicsTest, public ::testing::WithParamInterface<ImpulseCase> {};

TEST_P(ImpulseTest, GivesTheVelocityImpulseOverMassAtOnceAndKeepsItWithoutGravity) {
  const ImpulseCase& c = GetParam();
  GameObject& o = Object("piece", {0, 0, 0});
  // Deactivated before the components are added, so the impulse reaches a body that is not yet in
  // the world. The resulting velocity must be kept until SetActive(true) below.
  if (!c.inWorld) o.SetActive(false);
  Box(o, {1, 1, 1});
  Rigidbody& body = Body(o, false, /*gravity=*/false);
  body.SetMass(c.mass);
  body.AddForce(c.impulse, ForceMode::Impulse);
  ExpectNear(body.Velocity(), c.impulse / c.mass);
  o.SetActive(true);
  driver.Run(5, STEP);
  ExpectNear(body.Velocity(), c.impulse / c.mass);
  // Five steps make 0.1 s: {0, 30, 80} on mass 2 gives velocity {0, 15, 40} and a path of {0, 1.5,
  // 4}.
  ExpectNear(o.GetTransform().Position(), c.impulse / c.mass * (5 * STEP), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Masses, ImpulseTest,
                         ::testing::Values(ImpulseCase{1.0f, {3, 0, 4}, true}, ImpulseCase{2.0f, {0, 30, 80}, true},
                                           ImpulseCase{0.5f, {-1, 2, 0}, true},
                                           ImpulseCase{4.0f, {0, 30, 80}, false}));

TEST_F(RigidbodyTest, ForcesActOverTheNextStepAndVelocityChangesIgnoreMass) {
  GameObject& o = Object("piece", {0, 0, 0});
  Box(o, {1, 1, 1});
  Rigidbody& body = Body(o, false, false);
  body.SetMass(2.0f);
  body.AddForce({10, 0, 0});
  // Unlike an impulse, a plain force leaves the velocity alone until a step has run.
  ExpectNear(body.Velocity(), Vec3::Zero());
  driver.Step(STEP);
  // Force times step over mass: 10 * 0.02 / 2 = 0.1.
  ExpectNear(body.Velocity(), {10 * STEP / 2.0f, 0, 0});
  driver.Step(STEP);
  ExpectNear(body.Velocity(), {10 * STEP / 2.0f, 0, 0});  // the force lasted one step
  body.AddForce({0, 0, 3}, ForceMode::VelocityChange);
  // The full 3 is added although the mass is 2; an impulse would have given 1.5.
  ExpectNear(body.Velocity(), {10 * STEP / 2.0f, 0, 3});
}

TEST_F(RigidbodyTest, GravityAcceleratesDynamicBodiesAndFollowsTheWorldVector) {
  GameObject& o = Object("stone", {0, 10, 0});
  Box(o, {1, 1, 1});
  Rigidbody& body = Body(o);
  driver.Run(50, STEP);
  ExpectNear(body.Velocity(), {0, -9.81f, 0}, 1e-3f);
  // One second of free fall covers about 4.9 units; the bound of 4.5 leaves room for how the steps
  // are summed.
  EXPECT_LT(o.GetTransform().Position().y, 10.0f - 4.5f);

  physics.SetGravity({2, 0, 0});
  // Clears the fall gathered so far, so the check below sees the new vector alone and would show
  // any leftover pull along y.
  body.SetVelocity(Vec3::Zero());
  driver.Run(50, STEP);
  ExpectNear(body.Velocity(), {2, 0, 0}, 1e-3f);
}

TEST_F(RigidbodyTest, ASleepingBodyStaysPutUntilWoken) {
  GameObject& o = Object("piece", {0, 3, 0});
  Box(o, {1, 1, 1});
  Rigidbody& body = Body(o);
  body.Sleep();
  driver.Run(100, STEP);
  EXPECT_TRUE(body.IsSleeping());
  ExpectNear(o.GetTransform().Position(), {0, 3, 0});

  body.WakeUp();
  EXPECT_FALSE(body.IsSleeping());
  driver.Run(10, STEP);
  // Ten steps are 0.2 s, a fall of about 0.2 from y = 3.
  EXPECT_LT(o.GetTransform().Position().y, 2.9f);
}

TEST_F(RigidbodyTest, ASleepingBodyMovesWhenPushedOrGivenAnImpulse) {
  GameObject& ground = Object("ground", {0, -0.5f, 0});
  Box(ground, {20, 1, 20});
  GameObject& piece = Object("piece", {0, 0.5f, 0});
  Box(piece, {1, 1, 1});
  Rigidbody& pieceBody = Body(piece);
  pieceBody.Sleep();
  GameObject& other = Object("other", {0, 0.5f, 5});
  Box(other, {1, 1, 1});
  Rigidbody& otherBody = Body(other);
  otherBody.Sleep();
  driver.Run(20, STEP);
  EXPECT_TRUE(pieceBody.IsSleeping());

  // Pushed: a ball thrown at it wakes it.
  GameObject& ball = Object("ball", {-3, 0.5f, 0});
  ball.AddComponent<engine::SphereCollider>();
  Body(ball).SetVelocity({10, 0, 0});
  // The ball's front has 2 units to go, from x = -2.5 to the piece's face at -0.5, which takes 0.2
  // s at speed 10. Half a second leaves time for the push to show.
  driver.Run(25, STEP);
  EXPECT_FALSE(pieceBody.IsSleeping());
  EXPECT_GT(piece.GetTransform().Position().x, 0.1f);

  // Given an impulse: flies off at once.
  otherBody.AddForce({0, 5, 0}, ForceMode::Impulse);
  EXPECT_FALSE(otherBody.IsSleeping());
  driver.Run(5, STEP);
  EXPECT_GT(other.GetTransform().Position().y, 0.8f);
}

TEST_F(RigidbodyTest, KinematicBodiesFollowTheirTransformUntilReleased) {
  GameObject& o = Object("limb", {0, 5, 0});
  Box(o, {1, 1, 1});
  Rigidbody& body = Body(o, true);
  driver.Run(20, STEP);
  ExpectNear(o.GetTransform().Position(), {0, 5, 0});
  // Must have no effect while the body is kinematic, as the position check after the steps shows.
  body.AddForce({0, 0, 100}, ForceMode::Impulse);
  o.GetTransform().SetPosition({1, 5, 0});
  driver.Run(5, STEP);
  ExpectNear(o.GetTransform().Position(), {1, 5, 0});

  body.SetIsKinematic(false);
  driver.Run(20, STEP);
  EXPECT_LT(o.GetTransform().Position().y, 4.5f);
  // Still at x = 1: the jump from 0 to 1 made while kinematic must not turn into sideways speed on
  // release.
  EXPECT_NEAR(o.GetTransform().Position().x, 1.0f, 1e-4f);
}

TEST_F(RigidbodyTest, ADynamicBodyUnderAMovedParentWritesItsWorldPlacementBack) {
  GameObject& rig = Object("rig", {10, 0, 0});
  rig.GetTransform().SetLocalEulerAngles({0, 90, 0});
  GameObject& o = Object("piece", {10, 5, 0}, &rig.GetTransform());
  Box(o, {1, 1, 1});
  Rigidbody& body = Body(o, false, false);
  // Velocity is in world space. Under the parent's quarter turn the same motion runs along another
  // local axis, so writing the world position back as a local one would fail the check.
  body.SetVelocity({0, 0, 2});
  driver.Run(25, STEP);  // 0.5 s
  ExpectNear(o.GetTransform().Position(), {10, 5, 1}, 1e-3f);

  // Moving the parent moves the body with it: the game's placement wins.
  rig.GetTransform().SetPosition({20, 0, 0});
  driver.Run(25, STEP);
  // The move shifts the piece from x = 10 to 20 and keeps its velocity, which adds another 0.5 s *
  // 2 = 1 along z.
  ExpectNear(o.GetTransform().Position(), {20, 5, 2}, 1e-3f);
}

TEST_F(RigidbodyTest, NothingMovesWhileTheGameClockStands) {
  GameObject& o = Object("stone", {0, 10, 0});
  Box(o, {1, 1, 1});
  Body(o);
  driver.Clock().SetTimeScale(0.0f);
  driver.Run(30, STEP);
  ExpectNear(o.GetTransform().Position(), {0, 10, 0});
}

TEST_F(RigidbodyTest, TheBodysShapeIsMadeOfItsCollidersIncludingChildren) {
  GameObject& ground = Object("ground", {0, -0.5f, 0});
  Box(ground, {20, 1, 20});
  GameObject& o = Object("table", {0, 3, 0});
  // The table has no collider of its own, and the body exists before the leg is attached, so the
  // shape must take in a child added later.
  Body(o);
  GameObject& leg = Object("leg", {0, 2, 0}, &o.GetTransform());  // one unit below the table
  Box(leg, {0.2f, 1, 0.2f});
  driver.Run(100, STEP);
  // The leg stands on the ground: its bottom at 0 puts the table's origin at 1.5.
  EXPECT_NEAR(o.GetTransform().Position().y, 1.5f, 0.03f);
}

TEST_F(RigidbodyTest, AColliderMovedUnderABodyBecomesPartOfItAndLeavesItWhenMovedAway) {
  GameObject& ball = Object("ball", {0, 10, 0});
  Rigidbody& body = Body(ball, false, false);
  GameObject& shield = Object("shield", {0, 10, 5});
  auto& box = Box(shield, {1, 1, 1});
  EXPECT_EQ(box.AttachedRigidbody(), nullptr);

  // The shield keeps its world position when it changes parent, so it starts out at z = 5. The
  // body is looked up again in the step that follows.
  shield.GetTransform().SetParent(&ball.GetTransform());
  driver.Step(STEP);
  EXPECT_EQ(box.AttachedRigidbody(), &body);
  body.SetVelocity({0, 0, 10});
  driver.Run(10, STEP);
  engine::RaycastHit hit;
  ASSERT_TRUE(physics.Raycast({0, 10, 20}, {0, 0, -1}, hit));
  EXPECT_EQ(hit.collider.Get(), &box);
  EXPECT_NEAR(hit.point.z, 5.0f + 2.0f + 0.5f, 1e-2f);  // carried 2 units along

  shield.GetTransform().SetParent(nullptr);
  driver.Run(10, STEP);
  EXPECT_EQ(box.AttachedRigidbody(), nullptr);
  ASSERT_TRUE(physics.Raycast({0, 10, 20}, {0, 0, -1}, hit));
  // The same z as before: the ball went on for another 2 units, and a shield still attached would
  // have been met at 9.5.
  EXPECT_NEAR(hit.point.z, 7.5f, 1e-2f);  // left behind where it was let go
}

// Casts a ray down at the origin when it is disabled, between its body's leaving and its
// collider's (the components of an object are disabled in their order).
class RayProbe : public engine::Component {
 public:
  bool* hitOnDisable = nullptr;  // outlives the probe
  void OnDisable() override {
    engine::RaycastHit hit;
    *hitOnDisable = GetServices().Get<engine::PhysicsWorld>().Raycast({0, 10, 0}, {0, -1, 0}, hit);
  }
};

struct BodyGoingCase {
  const char* how;
  bool destroyed;      // else disabled
  bool colliderStays;  // the collider is still met once the body is gone
};

class BodyGoingTest : public test::PhysicsTest, public ::testing::WithParamInterface<BodyGoingCase> {};

TEST_P(BodyGoingTest, ItsCollidersStayAsSceneryOnlyWhenTheyDoNotGoWithIt) {
  const BodyGoingCase& c = GetParam();
  GameObject& crate = Object("crate", {0, 0, 0});
  Rigidbody& body = Body(crate, true, false);
  bool hitOnDisable = false;
  // The order of adding matters: body, probe, then box. On destruction the probe's ray is cast
  // while the box has not yet been disabled itself.
  RayProbe& probe = crate.AddComponent<RayProbe>();
  probe.hitOnDisable = &hitOnDisable;
  Box(crate, {1, 1, 1});
  driver.Step(STEP);
  if (c.destroyed) {
    // Ends the crate at once, with its body and probe, so those references must not be used after
    // this. The probe's ray must already miss, though the box's turn comes later.
    scene.DestroyImmediate(crate);
  } else {
    body.SetEnabled(false);
    // The object lives on here, so the probe is disabled by hand to make it cast its ray after the
    // body has gone.
    probe.SetEnabled(false);
  }
  EXPECT_EQ(hitOnDisable, c.colliderStays) << c.how;
  engine::RaycastHit hit;
  // Asked again now that the change is complete, and once more after three steps, so that a later
  // update neither drops a collider that stays nor brings back one that went.
  EXPECT_EQ(physics.Raycast({0, 10, 0}, {0, -1, 0}, hit), c.colliderStays) << c.how;
  driver.Run(3, STEP);
  EXPECT_EQ(physics.Raycast({0, 10, 0}, {0, -1, 0}, hit), c.colliderStays) << c.how;
}

INSTANTIATE_TEST_SUITE_P(Ways, BodyGoingTest,
                         ::testing::Values(BodyGoingCase{"the body disabled", false, true},
                                           BodyGoingCase{"the object destroyed", true, false}));

}  // namespace
