/*
 * Builds small hierarchies in a frame driver's scene and checks how transforms combine, convert
 * between local and world placement, change parents and count their changes. The later tests go
 * after the world matrix that a transform keeps between reads: they change something in the chain,
 * then compare the kept result with one worked out from the local values alone. The lists of
 * changes run in order on the same objects, so an entry starts from what the earlier ones left,
 * and reordering them changes what is tested.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "engine/core/random.h"
#include "engine/frame/frame_driver.h"
#include "support/expect_near.h"

using engine::GameObject;
using engine::Quat;
using engine::Transform;
using engine::Vec3;

using test::ExpectNear;

namespace {

// Bounds the angle between the two instead of comparing components: rounding shifts those, and q
// and -q stand for the same rotation.
void ExpectSameRotation(Quat a, Quat b) { EXPECT_LT(Quat::Angle(a, b), 0.01f); }

class TransformTest : public ::testing::Test {
 protected:
  engine::FrameDriver driver;
  // Bound to the driver's scene, so it must stay declared after the driver.
  engine::Scene& scene = driver.GetScene();

  // A parent turned and stretched unevenly, with a child somewhere inside it.
  Transform& Parent() {
    // Each call makes a new root object, which counts in Roots(); a test that needs the same
    // parent again keeps the reference.
    Transform& p = scene.CreateObject("parent").GetTransform();
    p.SetLocalPosition({1, 2, 3});
    p.SetLocalRotation(Quat::Euler(10, 90, 30));
    p.SetLocalScale({2, 1, 0.5f});
    return p;
  }
};

TEST_F(TransformTest, WorldAndLocalPlacementRoundTripThroughRotatedScaledParents) {
  Transform& parent = Parent();
  Transform& middle = scene.CreateObject("middle", &parent).GetTransform();
  middle.SetLocalPosition({0, 1, 0});
  middle.SetLocalRotation(Quat::Euler(0, -45, 0));
  middle.SetLocalScale({1, 3, 1});
  Transform& child = scene.CreateObject("child", &middle).GetTransform();

  const Vec3 world{4, -5, 6};
  const Quat worldRot = Quat::Euler(20, 30, 40);
  // The world values are set through two turned and unevenly scaled ancestors, so the setters have
  // to undo both to find local values that read back as the same world placement.
  child.SetPosition(world);
  child.SetRotation(worldRot);
  ExpectNear(child.Position(), world);
  ExpectSameRotation(child.Rotation(), worldRot);
  ExpectNear(child.TransformPoint(child.InverseTransformPoint({7, 8, 9})), {7, 8, 9});
  // The middle is the child's direct parent, so taking the child's world position into the
  // middle's space must give exactly its local position.
  ExpectNear(middle.InverseTransformPoint(child.Position()), child.LocalPosition());
}

TEST_F(TransformTest, TheParentsPlacementAppliesScaleThenRotationThenPosition) {
  Transform& p = scene.CreateObject("p").GetTransform();
  p.SetLocalPosition({10, 0, 0});
  p.SetLocalRotation(Quat::Euler(0, 90, 0));
  p.SetLocalScale({2, 2, 2});
  Transform& c = scene.CreateObject("c", &p).GetTransform();
  c.SetLocalPosition({0, 0, 1});
  // The local point (0, 0, 1) is scaled to (0, 0, 2), turned 90 degrees about y to (2, 0, 0) and
  // then moved by 10 to (12, 0, 0). Another order would land elsewhere.
  ExpectNear(c.Position(), {12, 0, 0});
  ExpectNear(c.Forward(), {1, 0, 0});
  ExpectNear(c.LossyScale(), {2, 2, 2});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPlacementOrTheLocalValues) {
  Transform& parent = Parent();
  Transform& keep = scene.CreateObject("keep").GetTransform();
  keep.SetLocalPosition({5, 5, 5});
  keep.SetLocalRotation(Quat::Euler(0, 30, 0));
  // True keeps the world placement, so the local values are worked out anew under the parent;
  // false, further down, keeps the local values and lets the world placement jump.
  keep.SetParent(&parent, true);
  ExpectNear(keep.Position(), {5, 5, 5});
  ExpectSameRotation(keep.Rotation(), Quat::Euler(0, 30, 0));
  EXPECT_EQ(keep.Parent(), &parent);
  // A transform with a parent is no longer a root, which leaves only the parent here.
  EXPECT_EQ(scene.Roots().size(), 1u);

  Transform& local = scene.CreateObject("local").GetTransform();
  local.SetLocalPosition({0, 0, 1});
  local.SetParent(&parent, false);
  ExpectNear(local.LocalPosition(), {0, 0, 1});
  ExpectNear(local.Position(), parent.TransformPoint({0, 0, 1}));

  keep.SetParent(nullptr, true);
  ExpectNear(keep.Position(), {5, 5, 5});
  // The two roots are the parent and the one that just left it; the other child still hangs below
  // the parent.
  EXPECT_EQ(scene.Roots().size(), 2u);
}

TEST_F(TransformTest, AnObjectCannotBecomeItsOwnAncestor) {
  Transform& a = scene.CreateObject("a").GetTransform();
  Transform& b = scene.CreateObject("b", &a).GetTransform();
  // The call is refused without an error, and both links stay as they were. A cycle would make any
  // walk up the parents endless.
  a.SetParent(&b);
  EXPECT_EQ(a.Parent(), nullptr);
  EXPECT_EQ(b.Parent(), &a);
}

TEST_F(TransformTest, EulerAnglesReadBackAsSet) {
  Transform& t = scene.CreateObject("t").GetTransform();
  t.SetLocalEulerAngles({0, 180, 0});
  // The same turn can also be written as (180, 0, 180), so the exact comparison shows that the
  // angles come back as they were given.
  EXPECT_EQ(t.LocalEulerAngles(), Vec3(0, 180, 0));
  ExpectNear(t.Forward(), {0, 0, -1});
  t.SetLocalRotation(Quat::Euler(15, 25, 35));
  // Here the angles have to be derived from a quaternion, hence the tolerance.
  ExpectNear(t.LocalEulerAngles(), {15, 25, 35}, 1e-3f);
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDeactivatesInTheHierarchy) {
  GameObject& off = scene.CreateObject("off");
  off.SetActive(false);
  GameObject& mover = scene.CreateObject("mover");
  // The mover's own active flag is not touched: only its place in the hierarchy switches it off,
  // so going back to the root switches it on again.
  mover.GetTransform().SetParent(&off.GetTransform());
  EXPECT_FALSE(mover.ActiveInHierarchy());
  mover.GetTransform().SetParent(nullptr);
  EXPECT_TRUE(mover.ActiveInHierarchy());
}

TEST_F(TransformTest, EveryWayOfMovingATransformChangesItsVersionAndReadingDoesNot) {
  Transform& parent = scene.CreateObject("parent").GetTransform();
  Transform& t = scene.CreateObject("t").GetTransform();
  // Each entry sets something other than what the transform already holds. The parent was never
  // moved, so SetParent has to count as a change by itself.
  const std::vector<std::pair<const char*, std::function<void()>>> moves = {
      {"SetLocalPosition", [&] { t.SetLocalPosition({1, 2, 3}); }},
      {"SetLocalRotation", [&] { t.SetLocalRotation(Quat::Euler(0, 10, 0)); }},
      {"SetLocalScale", [&] { t.SetLocalScale({2, 2, 2}); }},
      {"SetLocalEulerAngles", [&] { t.SetLocalEulerAngles({0, 20, 0}); }},
      {"SetPosition", [&] { t.SetPosition({4, 5, 6}); }},
      {"SetRotation", [&] { t.SetRotation(Quat::Euler(30, 0, 0)); }},
      {"Rotate", [&] { t.Rotate({0, 5, 0}); }},
      {"SetParent", [&] { t.SetParent(&parent); }},
  };
  for (const auto& [name, move] : moves) {
    uint32_t before = t.Version();
    move();
    EXPECT_NE(t.Version(), before) << name;
  }
  uint32_t before = t.Version();
  (void)t.Position();
  (void)t.Rotation();
  (void)t.LossyScale();
  // Reading may work out the world matrix, but that is not a move and must leave the version
  // alone.
  EXPECT_EQ(t.Version(), before);
}

// Readers that do not watch (the render system's moving renderers) compare world versions:
// one must grow with the first working out after any change that reaches the matrix, whoever
// asks for it, and with nothing else.
TEST_F(TransformTest, TheWorldVersionGrowsOnceAfterEveryChangeThatReachesTheMatrix) {
  Transform& top = scene.CreateObject("top").GetTransform();
  Transform& middle = scene.CreateObject("middle", &top).GetTransform();
  Transform& leaf = scene.CreateObject("leaf", &middle).GetTransform();
  Transform& sibling = scene.CreateObject("sibling", &middle).GetTransform();
  Transform& elsewhere = Parent();
  struct Change {
    const char* name;
    std::function<void()> apply;
    bool reachesTheLeaf;
  };
  // From the change of parent onwards the top is no longer above the leaf, which is why moving it
  // reaches the leaf early in the list and not later.
  const std::vector<Change> changes = {
      {"the leaf moves", [&] { leaf.SetLocalPosition({0, 0, 1}); }, true},
      {"the top moves", [&] { top.SetLocalPosition({5, 0, 0}); }, true},
      {"the top turns", [&] { top.SetLocalRotation(Quat::Euler(0, 90, 0)); }, true},
      {"the middle grows", [&] { middle.SetLocalScale({2, 2, 2}); }, true},
      {"the middle moves and its world placement is read", [&] {
         // Reading the middle first brings its own matrix up to date. The leaf must still notice
         // that it was left behind, and not take a fresh parent for an unchanged one.
         middle.SetLocalPosition({0, 1, 0});
         (void)middle.LocalToWorldMatrix();
       }, true},
      {"the middle moves under another parent", [&] { middle.SetParent(&elsewhere, false); }, true},
      {"a sibling moves", [&] { sibling.SetLocalPosition({3, 0, 0}); }, false},
      {"the old parent moves", [&] { top.SetLocalPosition({0, 0, 9}); }, false},
      {"nothing", [] {}, false},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    (void)leaf.LocalToWorldMatrix();
    // The read just above settles whatever the previous entry left pending, so a difference found
    // later belongs to this change alone.
    const uint32_t before = leaf.WorldVersion();
    change.apply();
    (void)leaf.LocalToWorldMatrix();
    const uint32_t after = leaf.WorldVersion();
    EXPECT_EQ(after != before, change.reachesTheLeaf);
    (void)leaf.Position();
    (void)leaf.LocalToWorldMatrix();
    EXPECT_EQ(leaf.WorldVersion(), after) << "reading again";
  }
}

// The world matrix is kept between reads: every change above a transform, by any route, must
// reach the matrices below it, also where a stale one was already read or marked.
TEST_F(TransformTest, AKeptWorldPlacementFollowsEveryChangeAboveIt) {
  Transform& top = scene.CreateObject("top").GetTransform();
  Transform& middle = scene.CreateObject("middle", &top).GetTransform();
  Transform& leaf = scene.CreateObject("leaf", &middle).GetTransform();
  Transform& elsewhere = Parent();
  // Off the middle's origin, so that turning or scaling an ancestor shows in the leaf's position.
  leaf.SetLocalPosition({0, 0, 1});
  // Recomputed from scratch each time: what the kept matrix must equal.
  auto expected = [&] {
    Vec3 p = leaf.LocalPosition();
    // Climbs from the leaf, applying each ancestor's scale, rotation and position in turn. After
    // the first three changes the point (0, 0, 1) is doubled by the middle to (0, 0, 2), turned by
    // the top to (2, 0, 0) and moved to (7, 0, 0).
    for (const Transform* t = leaf.Parent(); t; t = t->Parent()) {
      p = t->LocalPosition() + t->LocalRotation() * Vec3::Scale(t->LocalScale(), p);
    }
    return p;
  };
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"top moves", [&] { top.SetLocalPosition({5, 0, 0}); }},
      {"top turns", [&] { top.SetLocalRotation(Quat::Euler(0, 90, 0)); }},
      {"middle grows", [&] { middle.SetLocalScale({2, 2, 2}); }},
      // Marked twice before any read: the second mark must still reach the leaf.
      {"middle moves twice", [&] {
         middle.SetLocalPosition({0, 1, 0});
         top.SetLocalPosition({0, 0, 7});
       }},
      {"middle moves under another parent", [&] { middle.SetParent(&elsewhere, false); }},
      {"the new parent turns", [&] { elsewhere.SetLocalEulerAngles({0, 45, 0}); }},
      {"the leaf leaves for the root", [&] { leaf.SetParent(nullptr, false); }},
  };
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    (void)leaf.Position();  // keep a matrix that the change must make stale
    change();
    ExpectNear(leaf.Position(), expected(), 1e-4f);
  }
}

// The kept matrix is worked out in parts (a move that only translates redoes the last
// column), and must still be the full product of the chain, bit for bit, through every kind
// of change: the sign of a zero included, as a position crossing zero leaves it.
TEST_F(TransformTest, AKeptWorldMatrixIsTheFullProductOfItsChainToTheBit) {
  std::vector<Transform*> all;
  for (int i = 0; i < 6; ++i) {
    // Forms a binary tree: 1 and 2 hang under 0, 3 and 4 under 1, and 5 under 2.
    Transform* parent = i == 0 ? nullptr : all[static_cast<std::size_t>(i - 1) / 2];
    all.push_back(&scene.CreateObject("t", parent).GetTransform());
  }
  // A std::function, because the lambda calls itself. The product is grouped from the root down;
  // float products grouped differently can round differently, which a comparison of bits would
  // show.
  std::function<engine::Mat4(const Transform&)> full = [&](const Transform& t) {
    engine::Mat4 local = engine::Mat4::TRS(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
    return t.Parent() ? full(*t.Parent()) * local : local;
  };
  // The fixed seed repeats the same run, so a failing step number can be found again.
  engine::Random random(7);
  auto coordinate = [&] {
    const float picks[] = {0.0f, -0.0f, 1.0f, -2.5f, random.Range(-3.0f, 3.0f)};
    // The upper bound of the integer Range is exclusive, so 0 to 5 covers the five picks and 0 to
    // 6 the six transforms.
    return picks[random.Range(0, 5)];
  };
  const Quat turns[] = {Quat::Identity(), Quat::Euler(0, 90, 0), Quat::Euler(90, 0, 180), Quat::Euler(10, 20, 30)};
  for (int step = 0; step < 2000; ++step) {
    Transform& t = *all[static_cast<std::size_t>(random.Range(0, 6))];
    // Three of the ten values turn, scale or reparent; the other seven only move, which exercises
    // the shortcut for translations most.
    switch (random.Range(0, 10)) {
      case 0: t.SetLocalRotation(turns[random.Range(0, 4)]); break;
      case 1: t.SetLocalScale({random.Range(0, 2) == 0 ? -1.0f : 2.0f, 1.0f, random.Range(0.5f, 2.0f)}); break;
      case 2: {
        Transform* parent = random.Range(0, 3) == 0 ? nullptr : all[static_cast<std::size_t>(random.Range(0, 6))];
        // The pick may be the transform itself or one below it.
        t.SetParent(parent, random.Range(0, 2) == 0);  // refused when it would make a cycle
        break;
      }
      default: t.SetLocalPosition({coordinate(), coordinate(), coordinate()});
    }
    // Some are read after each change, the rest stay stale through several.
    const Transform& read = *all[static_cast<std::size_t>(random.Range(0, 6))];
    const engine::Mat4 expected = full(read);
    // The bytes are compared because == takes 0.0 and -0.0 for equal.
    ASSERT_EQ(std::memcmp(read.LocalToWorldMatrix().m, expected.m, sizeof expected.m), 0) << "step " << step;
  }
  // Reaches the transforms that were still stale when the steps ended.
  for (const Transform* t : all) {
    const engine::Mat4 expected = full(*t);
    EXPECT_EQ(std::memcmp(t->LocalToWorldMatrix().m, expected.m, sizeof expected.m), 0);
  }
}

}  // namespace
