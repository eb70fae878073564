#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "physics_fixture.h"

using engine::GameObject;
using engine::Vec3;
using test::ContactLog;
using ::testing::Each;
using ::testing::ElementsAre;

namespace {

constexpr float STEP = 0.02f;

class CollisionTest : public test::PhysicsTest {
 protected:
  // A box dropped 0.5 units above a ground slab, which it hits within a fraction of a second.
  void SetUp() override {
    Box(ground, {20, 1, 20});
    Box(crate, {1, 1, 1});
    Body(crate);
  }
  std::vector<std::string> Kinds(const ContactLog& log) {
    std::vector<std::string> out;
    for (const auto& l : log.lines) {
      if (out.empty() || out.back() != l) out.push_back(l);
    }
    return out;
  }

  GameObject& ground = Object("ground", {0, -0.5f, 0});
  ContactLog& groundLog = Log(ground);
  GameObject& crate = Object("crate", {0, 1.0f, 0});
  ContactLog& crateLog = Log(crate);
};

TEST_F(CollisionTest, ALandingBeginsOnceContinuesEachStepAndEndsWhenLifted) {
  driver.Run(50, STEP);  // 1 s: landed and resting
  EXPECT_EQ(crateLog.Count("enter ground"), 1);
  EXPECT_EQ(groundLog.Count("enter crate"), 1);
  int stays = crateLog.Count("stay ground");
  EXPECT_GT(stays, 20);
  EXPECT_EQ(groundLog.Count("stay crate"), stays);
  EXPECT_NEAR(crate.GetTransform().Position().y, 0.5f, 0.02f);

  crate.GetTransform().SetPosition({0, 5, 0});
  driver.Step(STEP);
  EXPECT_THAT(Kinds(crateLog), ElementsAre("enter ground", "stay ground", "exit ground"));
  EXPECT_THAT(Kinds(groundLog), ElementsAre("enter crate", "stay crate", "exit crate"));
}

TEST_F(CollisionTest, ContactsCarryTheOtherSideAndNormalsPointAtTheReceiver) {
  driver.Run(50, STEP);
  const engine::Collision& onCrate = crateLog.collisions.back();
  ASSERT_GT(onCrate.contactCount, 0);
  EXPECT_EQ(onCrate.GetGameObject(), &ground);
  EXPECT_EQ(onCrate.rigidbody, nullptr);
  EXPECT_EQ(&onCrate.thisCollider->GetGameObject(), &crate);
  for (int i = 0; i < onCrate.contactCount; ++i) {
    EXPECT_NEAR(onCrate.contacts[i].normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(onCrate.contacts[i].point.y, 0.0f, 0.02f);
  }
  const engine::Collision& onGround = groundLog.collisions.back();
  EXPECT_EQ(onGround.GetGameObject(), &crate);
  EXPECT_EQ(onGround.rigidbody.Get(), crate.GetComponent<engine::Rigidbody>());
  EXPECT_NEAR(onGround.contacts[0].normal.y, -1.0f, 1e-3f);
}

TEST_F(CollisionTest, DisablingAColliderEndsItsContactsAndItReportsNothingMore) {
  driver.Run(50, STEP);
  auto& groundBox = *ground.GetComponent<engine::BoxCollider>();
  groundLog.lines.clear();
  crateLog.lines.clear();

  groundBox.SetEnabled(false);
  driver.Step(STEP);
  EXPECT_THAT(crateLog.lines, ElementsAre("exit ground"));
  EXPECT_TRUE(groundLog.lines.empty());

  driver.Run(10, STEP);  // falls through where the ground was
  EXPECT_THAT(crateLog.lines, ElementsAre("exit ground"));
  EXPECT_LT(crate.GetTransform().Position().y, 0.3f);
}

TEST_F(CollisionTest, ABodyDestroyedWithItsObjectLeavesNoCallbackBehind) {
  driver.Run(50, STEP);
  groundLog.lines.clear();
  scene.Destroy(crate);  // at the end of this frame
  driver.Step(STEP);
  EXPECT_THAT(groundLog.lines, Each(std::string("stay crate")));
  groundLog.lines.clear();
  driver.Run(10, STEP);
  EXPECT_TRUE(groundLog.lines.empty());
}

// Destroys the other side at once from inside its first callback.
class DestroyOther : public engine::Component {
 public:
  void OnCollisionEnter(const engine::Collision& c) override { GetScene().DestroyImmediate(*c.GetGameObject()); }
};

TEST_F(CollisionTest, AnObjectDestroyedInACallbackHearsNothingOfThatStep) {
  ground.AddComponent<DestroyOther>();
  engine::Ref<ContactLog> crateRef = crateLog;
  driver.Run(50, STEP);
  EXPECT_FALSE(crateRef);
  EXPECT_THAT(groundLog.lines, ElementsAre("enter crate"));
}

TEST_F(CollisionTest, KinematicBodiesHearNothingFromStaticColliders) {
  crate.GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
  crate.GetTransform().SetPosition({0, 0.4f, 0});  // sunk into the ground
  driver.Run(5, STEP);
  EXPECT_TRUE(crateLog.lines.empty());
  EXPECT_TRUE(groundLog.lines.empty());
}

TEST_F(CollisionTest, AKinematicBodyPushesADynamicOneAndBothHearIt) {
  GameObject& pusher = Object("pusher", {-2, 0.5f, 0});
  Body(pusher, true);
  Box(pusher, {1, 1, 1});
  ContactLog& pusherLog = Log(pusher);
  driver.Run(25, STEP);  // the crate settles
  for (int i = 0; i < 50; ++i) {
    pusher.GetTransform().SetPosition(pusher.GetTransform().Position() + Vec3{0.04f, 0, 0});
    driver.Step(STEP);
  }
  EXPECT_EQ(pusherLog.Count("enter crate"), 1);
  EXPECT_EQ(crateLog.Count("enter pusher"), 1);
  EXPECT_GT(crate.GetTransform().Position().x, 0.5f);
}

// Columns of two crates each in a trigger made before them: in handle order every column's
// trigger entries lie between the solid pairs, whose points are kept apart from the entries.
// The later columns drop from lower down, so Bullet finds their pairs first. Each solid pair
// must still report its own points: under its column, at its face.
TEST_F(CollisionTest, StackedCratesAmongTriggersEachReportTheirOwnPoints) {
  struct Column {
    ContactLog* lower;
    ContactLog* upper;
    float x;
  };
  std::vector<Column> columns;
  for (int i = 0; i < 4; ++i) {
    const float x = 2.0f + 2.2f * static_cast<float>(i);  // on the ground, which ends at x = 10
    Box(Object("zone", {x, 1.5f, 0}), {1.5f, 2, 1.5f}, true);
    const float drop = 0.4f * static_cast<float>(3 - i);
    GameObject& lower = Object("lower", {x, 0.6f + drop, 0});
    Box(lower, {1, 1, 1});
    Body(lower);
    GameObject& upper = Object("upper", {x, 1.8f + drop, 0});
    Box(upper, {1, 1, 1});
    Body(upper);
    columns.push_back({&Log(lower), &Log(upper), x});
  }
  driver.Run(50, STEP);  // both crates of each column rest
  struct Face {
    const engine::Collision* collision;
    const char* other;
    float y;
  };
  for (const Column& c : columns) {
    EXPECT_EQ(c.lower->Count("trigger zone"), 1);
    EXPECT_EQ(c.upper->Count("trigger zone"), 1);
    const engine::Collision* onLower = nullptr;
    for (const auto& collision : c.lower->collisions) {
      if (collision.GetGameObject()->Name() == "ground") onLower = &collision;
    }
    ASSERT_NE(onLower, nullptr);
    for (const Face& face : {Face{onLower, "ground", 0.0f}, Face{&c.upper->collisions.back(), "lower", 1.0f}}) {
      EXPECT_EQ(face.collision->GetGameObject()->Name(), face.other);
      ASSERT_GT(face.collision->contactCount, 0);
      for (int i = 0; i < face.collision->contactCount; ++i) {
        const engine::ContactPoint& p = face.collision->contacts[i];
        EXPECT_NEAR(p.point.x, c.x, 0.52f) << face.other;
        EXPECT_NEAR(p.point.y, face.y, 0.02f) << face.other;
        EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f) << face.other;
      }
    }
  }
}

}  // namespace
