// Keeping Bullet in step with the transforms: the world places anew only what moved, so
// every way a collider's world placement can change must reach it, also after long rests and
// from job workers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/job_system.h"
#include "physics_fixture.h"
#include "support/expect_near.h"

using engine::GameObject;
using engine::Quat;
using engine::RaycastHit;
using engine::Transform;
using engine::Vec3;
using test::ContactLog;

namespace {

constexpr float STEP = 0.02f;

class SyncTest : public test::PhysicsTest {
 protected:
  // What a ray straight down at (x, z) meets first, or nullptr.
  const engine::Collider* Below(float x, float z, Vec3* point = nullptr) {
    RaycastHit hit;
    if (!physics.Raycast({x, 50, z}, {0, -1, 0}, hit)) return nullptr;
    if (point) *point = hit.point;
    return hit.collider.Get();
  }
};

struct AboveMove {
  const char* name;
  // Moves the collider on `child` to x = 10 by way of what is above it.
  void (*move)(Transform& top, Transform& parent, Transform& child, Transform& elsewhere);
};

class AboveMoves : public SyncTest, public ::testing::WithParamInterface<AboveMove> {};

TEST_P(AboveMoves, AColliderMovedFromAboveIsWhereItsTransformIs) {
  GameObject& top = Object("top", {});
  GameObject& parent = Object("parent", {}, &top.GetTransform());
  GameObject& elsewhere = Object("elsewhere", {10, 0, 0});
  GameObject& child = Object("child", {0, 0, 0}, &parent.GetTransform());
  engine::BoxCollider& box = Box(child, {1, 1, 1});
  driver.Run(5, STEP);
  ASSERT_EQ(Below(0, 0), &box);
  GetParam().move(top.GetTransform(), parent.GetTransform(), child.GetTransform(), elsewhere.GetTransform());
  driver.Step(STEP);
  EXPECT_EQ(Below(0, 0), nullptr);
  // The unit box spans x from 9.5 to 10.5 now.
  EXPECT_EQ(Below(9.6f, 0), &box);
  EXPECT_EQ(Below(10.4f, 0), &box);
  EXPECT_EQ(Below(10.6f, 0), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AboveMoves,
    ::testing::Values(
        AboveMove{"ParentMoves", [](Transform&, Transform& p, Transform&, Transform&) { p.SetPosition({10, 0, 0}); }},
        AboveMove{"GrandparentMoves", [](Transform& top, Transform&, Transform&, Transform&) { top.SetPosition({10, 0, 0}); }},
        AboveMove{"GrandparentTurnsAboutAPointBeside",
                  [](Transform& top, Transform& p, Transform&, Transform&) {
                    p.SetLocalPosition({-5, 0, 0});
                    top.SetPositionAndRotation({5, 0, 0}, Quat::Euler({0, 180, 0}));
                  }},
        AboveMove{"TakenUnderAnotherParent",
                  [](Transform&, Transform&, Transform& c, Transform& e) { c.SetParent(&e, false); }}),
    [](const ::testing::TestParamInfo<AboveMove>& c) { return std::string(c.param.name); });

// A collider that only moves keeps the shape and the turn it has: they are worked out again
// only after a rotation, a scale or a parent changed above it, which must then stay with it
// through the moves that follow.
struct Footprint {
  float x, z;
  bool hit;
};

struct TurnThenMove {
  const char* name;
  void (*change)(Transform& parent);
  std::vector<Footprint> expected;  // after the collider's object moved to x = 10
};

class TurnsThenMoves : public SyncTest, public ::testing::WithParamInterface<TurnThenMove> {};

TEST_P(TurnsThenMoves, AColliderThatOnlyMovesKeepsWhatATurnOrScaleAboveGaveIt) {
  const TurnThenMove& c = GetParam();
  GameObject& top = Object("top", {});
  GameObject& parent = Object("parent", {}, &top.GetTransform());
  GameObject& child = Object("child", {}, &parent.GetTransform());
  engine::BoxCollider& box = Box(child, {4, 1, 1});
  driver.Run(5, STEP);
  c.change(parent.GetTransform());
  driver.Step(STEP);
  for (float x : {2.0f, 5.0f, 10.0f}) {
    top.GetTransform().SetPosition({x, 0, 0});
    driver.Step(STEP);
  }
  for (const Footprint& f : c.expected) {
    EXPECT_EQ(Below(f.x, f.z) == &box, f.hit) << "at x " << f.x << ", z " << f.z;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TurnsThenMoves,
    ::testing::Values(
        TurnThenMove{"NothingAbove", [](Transform&) {}, {{11.8f, 0, true}, {10, 0.6f, false}, {12.2f, 0, false}}},
        TurnThenMove{"ParentTurns", [](Transform& p) { p.SetLocalRotation(Quat::Euler({0, 90, 0})); },
                     {{10, 1.8f, true}, {11.8f, 0, false}, {10, 2.2f, false}}},
        TurnThenMove{"ParentGrows", [](Transform& p) { p.SetLocalScale({0.5f, 1, 3}); },
                     {{10.9f, 0, true}, {11.1f, 0, false}, {10, 1.4f, true}, {10, 1.6f, false}}}),
    [](const ::testing::TestParamInfo<TurnThenMove>& c) { return std::string(c.param.name); });

TEST_F(SyncTest, AColliderWhoseCentreChangesWhileItMovesIsPlacedByItsNewCentre) {
  GameObject& mover = Object("mover", {});
  engine::BoxCollider& box = Box(mover, {1, 1, 1});
  for (float x : {1.0f, 2.0f, 3.0f}) {
    mover.GetTransform().SetPosition({x, 0, 0});
    driver.Step(STEP);
  }
  box.SetCenter({5, 0, 0});
  for (float x : {4.0f, 5.0f}) {
    mover.GetTransform().SetPosition({x, 0, 0});
    driver.Step(STEP);
  }
  EXPECT_EQ(Below(5, 0), nullptr);
  EXPECT_EQ(Below(10, 0), &box);
}

TEST_F(SyncTest, AColliderAtRestForLongIsRightAfterATeleportOfItsOwn) {
  GameObject& wall = Object("wall", {0, 0, 0});
  engine::BoxCollider& box = Box(wall, {1, 1, 1});
  driver.Run(300, STEP);
  // Read in between, as game code does: that alone must not hide the next move.
  EXPECT_EQ(wall.GetTransform().LocalToWorldMatrix().MultiplyPoint({}).x, 0.0f);
  wall.GetTransform().SetPosition({20, 0, 0});
  driver.Step(STEP);
  EXPECT_EQ(Below(0, 0), nullptr);
  EXPECT_EQ(Below(20, 0), &box);
  // Moved twice before a step: the last placement counts.
  wall.GetTransform().SetPosition({30, 0, 0});
  wall.GetTransform().SetPosition({40, 0, 0});
  driver.Step(STEP);
  EXPECT_EQ(Below(30, 0), nullptr);
  EXPECT_EQ(Below(40, 0), &box);
}

TEST_F(SyncTest, APartOfABodyWhoseParentMovesMovesWithTheBody) {
  GameObject& holder = Object("holder", {});
  GameObject& body = Object("body", {}, &holder.GetTransform());
  Body(body, /*kinematic=*/true);
  GameObject& part = Object("part", {0, 0, 2}, &body.GetTransform());
  engine::BoxCollider& box = Box(part, {1, 1, 1});
  driver.Run(5, STEP);
  ASSERT_EQ(Below(0, 2), &box);
  holder.GetTransform().SetPosition({10, 0, 0});
  driver.Step(STEP);
  EXPECT_EQ(Below(0, 2), nullptr);
  EXPECT_EQ(Below(10, 2), &box);
  // A part moved against its body.
  part.GetTransform().SetLocalPosition({0, 0, -2});
  driver.Step(STEP);
  EXPECT_EQ(Below(10, 2), nullptr);
  EXPECT_EQ(Below(10, -2), &box);
}

TEST_F(SyncTest, ATriggerOnAFallingBodyFollowsIt) {
  GameObject& ball = Object("ball", {0, 10, 0});
  Body(ball);
  auto& sphere = ball.AddComponent<engine::SphereCollider>();
  sphere.SetRadius(0.5f);
  GameObject& halo = Object("halo", {0, 10, 0}, &ball.GetTransform());
  engine::BoxCollider& trigger = Box(halo, {3, 0.2f, 3}, /*trigger=*/true);
  driver.Run(25, STEP);
  float y = ball.GetTransform().Position().y;
  ASSERT_LT(y, 9.0f) << "the ball falls";
  Vec3 point;
  ASSERT_EQ(Below(1.2f, 0, &point), &trigger) << "the halo reaches past the ball";
  EXPECT_NEAR(point.y, y + 0.1f, 0.2f) << "a step behind at most";
}

// Colliders moved by job workers: each tells the world from its own thread.
TEST_F(SyncTest, CollidersMovedByJobWorkersAreWhereTheyAreNow) {
  engine::JobSystem jobs(3);
  std::vector<Transform*> moved;
  std::vector<engine::Collider*> boxes;
  for (int i = 0; i < 600; ++i) {
    GameObject& holder = Object("holder", {i * 2.0f, 0, 0});
    GameObject& o = Object("drink", {i * 2.0f, 0, 0}, &holder.GetTransform());
    boxes.push_back(&Box(o, {1, 1, 1}, /*trigger=*/true));
    moved.push_back(&o.GetTransform());
  }
  driver.Run(5, STEP);
  engine::TransformAccessArray set(moved);
  jobs.RunOnTransforms(set, [](int index, engine::TransformAccess& t) {
    if (index % 2 == 0) t.SetLocalPosition({0, 0, 5});
  });
  driver.Step(STEP);
  for (std::size_t i = 0; i < moved.size(); ++i) {
    float x = static_cast<float>(i) * 2.0f;
    if (i % 2 == 0) {
      ASSERT_EQ(Below(x, 0), nullptr) << i;
      ASSERT_EQ(Below(x, 5), boxes[i]) << i;
    } else {
      ASSERT_EQ(Below(x, 0), boxes[i]) << i;
    }
  }
}

TEST_F(SyncTest, AColliderThatLeavesBeforeTheStepItMovedInLeavesNothingBehind) {
  GameObject& a = Object("a", {0, 0, 0});
  Box(a, {1, 1, 1});
  GameObject& b = Object("b", {5, 0, 0});
  engine::BoxCollider& kept = Box(b, {1, 1, 1});
  driver.Run(3, STEP);
  a.GetTransform().SetPosition({1, 0, 0});
  b.GetTransform().SetPosition({6, 0, 0});
  scene.DestroyImmediate(a);
  driver.Step(STEP);
  EXPECT_EQ(Below(1, 0), nullptr);
  EXPECT_EQ(Below(6, 0), &kept);
}

// Static colliders stay out of what a step walks one by one, whatever happens to them, and
// are still met by what moves, found by rays, and turned into followers of a body they get.
TEST_F(SyncTest, StaticCollidersAreLeftOutOfTheStepsWalksAndStillMetAndFound) {
  GameObject& floor = Object("floor", {0, -0.5f, 0});
  Box(floor, {40, 1, 4});
  std::vector<engine::BoxCollider*> posts;
  for (int i = 0; i < 50; ++i) posts.push_back(&Box(Object("post", {i - 25.0f, 1, 0}), {0.2f, 2, 0.2f}, true));
  GameObject& ball = Object("ball", {0, 2, 1.5f});
  Body(ball);
  ball.AddComponent<engine::SphereCollider>();
  ContactLog& ballLog = Log(ball);
  GameObject& runner = Object("runner", {-30, 1, 0});
  Body(runner, true);
  runner.AddComponent<engine::SphereCollider>().SetRadius(0.3f);
  ContactLog& runnerLog = Log(runner);
  auto run = [&](float from, float to) {
    for (float x = from; x <= to; x += 0.25f) {
      runner.GetTransform().SetPosition({x, 1, 0});
      driver.Step(STEP);
    }
  };
  run(-30, 30);
  EXPECT_EQ(physics.SteppedObjectCount(), 2u) << "the two bodies";
  EXPECT_EQ(runnerLog.Count("trigger post"), 50);
  EXPECT_GT(ballLog.Count("enter floor"), 0);
  EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.05f) << "it rests on the floor";

  // Out and back in, and a new shape (which takes it out and in again): met all the same.
  posts[10]->SetEnabled(false);
  posts[10]->SetEnabled(true);
  posts[20]->SetSize({3, 2, 0.2f});
  driver.Step(STEP);
  EXPECT_EQ(Below(-6.4f, 0), posts[20]);
  EXPECT_EQ(physics.SteppedObjectCount(), 2u);
  runnerLog.lines.clear();
  run(-30, 30);
  EXPECT_EQ(runnerLog.Count("trigger post"), 50);

  // Given a body, a post's trigger follows it, stepped with it; without, it is static again.
  auto& carried = posts[30]->GetGameObject().AddComponent<engine::Rigidbody>();
  carried.SetIsKinematic(true);
  driver.Step(STEP);
  EXPECT_EQ(physics.SteppedObjectCount(), 4u) << "the body and its trigger";
  scene.DestroyImmediate(carried);
  driver.Step(STEP);
  EXPECT_EQ(physics.SteppedObjectCount(), 2u);
  EXPECT_EQ(Below(5, 0), posts[30]);
}

}  // namespace
