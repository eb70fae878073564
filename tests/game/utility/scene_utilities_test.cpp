/*
 * Exercises a set of static helpers for vectors, transforms, object trees, components, rectangles,
 * random draws, preferences, layer masks, colliders and text. Most tests walk a table of inputs
 * and expected results; those that need objects build them in the scene of a frame driver made
 * afresh for each test. Helpers that draw random numbers are compared with a second generator of
 * the same seed, so the number, order and ranges of the draws are part of what is tested.
 */
#include "game/utility/scene_utilities.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/frame/frame_driver.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/platform/preferences.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/interface_system.h"
#include "engine/ui/rect_transform.h"
#include "game/runner/floating_object.h"
#include "support/expect_near.h"
#include "support/temp_folder.h"

using engine::Quat;
using engine::Rect;
using engine::Rgba;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
using Verdane::Utility::SceneUtilities;
using Opt = SceneUtilities::Opt;

namespace {

// Marks a component that the call must leave as it is; a helper tells it apart from a given 0.
constexpr std::nullopt_t _ = std::nullopt;

class SceneUtilitiesTest : public ::testing::Test {
 protected:
  engine::FrameDriver driver;
  engine::Scene& scene = driver.GetScene();

  // Without a parent the object becomes a root of the scene, and without a tag it keeps the one it
  // was created with.
  engine::GameObject& Make(const char* name, engine::GameObject* parent = nullptr, const char* tag = nullptr) {
    engine::GameObject& o = scene.CreateObject(name, parent ? &parent->GetTransform() : nullptr);
    if (tag) o.SetTag(tag);
    return o;
  }
  // Turns found objects into their names, so that a result can be compared with a plain list in
  // which order counts.
  static std::vector<std::string> Names(const std::vector<engine::GameObject*>& objects) {
    std::vector<std::string> names;
    for (const engine::GameObject* o : objects) names.push_back(o->Name());
    return names;
  }
};

TEST_F(SceneUtilitiesTest, ChangeReplacesOnlyTheGivenComponents) {
  struct Case {
    Opt x, y, z;
    Vec3 expected;
  } cases[] = {
      {_, _, _, {1, 2, 3}},
      {_, 5.0f, _, {1, 5, 3}},
      {7.0f, _, 0.0f, {7, 2, 0}},
      {-1.0f, -2.0f, -3.0f, {-1, -2, -3}},
  };
  // A given zero is a value like the others: x 7 and z 0 turn (1, 2, 3) into (7, 2, 0), with y
  // kept.
  for (const Case& c : cases) EXPECT_EQ(SceneUtilities::Change3({1, 2, 3}, c.x, c.y, c.z), c.expected);
  EXPECT_EQ(SceneUtilities::Change2({1, 2}, _, 9.0f), (Vec2{1, 9}));
  EXPECT_EQ(SceneUtilities::Change4({1, 2, 3, 4}, _, _, _, 0.0f), (Vec4{1, 2, 3, 0}));
  EXPECT_EQ(SceneUtilities::Change({0.1f, 0.2f, 0.3f, 0.4f}, 1.0f, _, _, 0.5f), (Rgba{1.0f, 0.2f, 0.3f, 0.5f}));
  EXPECT_EQ(SceneUtilities::ChangeAlpha({0.1f, 0.2f, 0.3f, 0.4f}, 0.0f), (Rgba{0.1f, 0.2f, 0.3f, 0.0f}));
}

TEST_F(SceneUtilitiesTest, TransformSettersChangeTheNamedComponentsAndChain) {
  engine::GameObject& parent = Make("Parent");
  parent.GetTransform().SetPosition({10, 0, 0});
  // The parent's offset and quarter turn make local and world values differ, so a setter that
  // mixed up the two spaces would fail below.
  parent.GetTransform().SetLocalEulerAngles({0, 90, 0});
  engine::Transform& t = Make("Child", &parent).GetTransform();
  t.SetPosition({10, 1, 2});

  engine::Transform& same = SceneUtilities::SetPosition(t, _, 5.0f, _);
  EXPECT_EQ(&same, &t);
  test::ExpectNear(t.Position(), {10, 5, 2});

  const Vec3 world = t.Position();
  // Arguments left off at the end count as not given, so local y stays 5. Under the turned parent
  // a change of local x moves the child along world z.
  SceneUtilities::SetLocalPosition(t, 3.0f);
  EXPECT_NEAR(t.LocalPosition().x, 3.0f, 1e-5f);
  EXPECT_NEAR(t.LocalPosition().y, 5.0f, 1e-4f);
  EXPECT_NE(t.Position(), world);

  // The inner call runs first and returns the transform it was given, which the outer call then
  // scales.
  SceneUtilities::SetLocalScale(SceneUtilities::SetLocalEulerAngles(t, 30.0f), _, _, 4.0f);
  test::ExpectNear(t.LocalEulerAngles(), {30, 0, 0});
  EXPECT_EQ(t.LocalScale(), (Vec3{1, 1, 4}));
  // Under the parent's quarter turn the world angles are (30, 90, 0) at this point; only the 90 is
  // replaced.
  SceneUtilities::SetEulerAngles(t, _, 180.0f);
  EXPECT_NEAR(t.EulerAngles().y, 180.0f, 1e-3f);
  EXPECT_NEAR(t.EulerAngles().x, 30.0f, 1e-3f);
}

TEST_F(SceneUtilitiesTest, SetLossyScaleReachesTheWorldScaleThroughTheParents) {
  struct Case {
    Vec3 parentScale;
    Vec3 childScale;
    Opt x, y, z;
    // Each axis is the wanted world scale divided by the parent's: 4 / 2 = 2 for x in the first
    // case, while y keeps its world scale of 6 and so its local 3. The second case gives 1 / 2, 1
    // / 4 and 1 / 0.5. Where the parent's axis is 0 there is nothing to divide by, and the local 7
    // stays.
    Vec3 expectedLocal;
  } cases[] = {
      {{2, 2, 2}, {1, 3, 1}, 4.0f, _, _, {2, 3, 1}},   // the other axes keep their world scale
      {{2, 4, 0.5f}, {1, 1, 1}, 1.0f, 1.0f, 1.0f, {0.5f, 0.25f, 2}},
      {{2, 0, 2}, {1, 7, 1}, _, 3.0f, _, {1, 7, 1}},   // a flat parent axis cannot be scaled through
  };
  for (const Case& c : cases) {
    engine::GameObject& parent = Make("Parent");
    parent.GetTransform().SetLocalScale(c.parentScale);
    engine::Transform& child = Make("Child", &parent).GetTransform();
    child.SetLocalScale(c.childScale);
    EXPECT_EQ(&SceneUtilities::SetLossyScale(child, c.x, c.y, c.z), &child);
    test::ExpectNear(child.LocalScale(), c.expectedLocal);
  }
}

TEST_F(SceneUtilitiesTest, CopyingPlacementTakesPositionThenRotationAndLeavesScale) {
  engine::GameObject& a = Make("A");
  a.GetTransform().SetPosition({5, 0, 0});
  a.GetTransform().SetLocalScale({2, 2, 2});
  engine::Transform& mover = Make("Mover", &a).GetTransform();
  mover.SetLocalScale({3, 3, 3});
  engine::Transform& source = Make("Source").GetTransform();
  source.SetPositionAndRotation({1, 2, 3}, Quat::Euler(0, 45, 0));
  source.SetLocalScale({9, 9, 9});

  // World placement is copied, so the parent's offset and scale are worked out of the mover's
  // local values; both scales of 9 and 3 stay with their owners.
  SceneUtilities::CopyPositionAndRotatationFrom(mover, source);
  test::ExpectNear(mover.Position(), {1, 2, 3});
  EXPECT_LT(Quat::Angle(mover.Rotation(), source.Rotation()), 0.01f);
  EXPECT_EQ(mover.LocalScale(), (Vec3{3, 3, 3}));

  // The source has no parent, so its local values equal its world values. Taken over unchanged,
  // they pass through A's offset and scale and put the mover at x 5 + 2 × 1 = 7.
  SceneUtilities::CopyLocalPositionAndRotatationFrom(mover, source);
  EXPECT_EQ(mover.LocalPosition(), source.LocalPosition());
  EXPECT_EQ(mover.LocalRotation(), source.LocalRotation());
  test::ExpectNear(mover.Position(), {5 + 2 * 1, 4, 6});
}

TEST_F(SceneUtilitiesTest, FindObjectsWithTagListsDescendantsDepthFirstEachBeforeItsChildren) {
  engine::GameObject& root = Make("Root", nullptr, "Enemy");
  engine::GameObject& a = Make("A", &root, "Enemy");
  Make("A1", &a, "Enemy");
  Make("A2", &a, "enemy");  // the comparison is case-sensitive
  engine::GameObject& plain = Make("Plain", &root);
  Make("P1", &plain, "Enemy");
  Make("B", &root, "Enemy");
  // The root has the tag but is not listed, as only descendants are. Plain lacks the tag, yet the
  // search goes on below it and finds P1.
  EXPECT_EQ(Names(SceneUtilities::FindObjectsWithTag(root.GetTransform(), "Enemy")),
            (std::vector<std::string>{"A", "A1", "P1", "B"}));
  EXPECT_TRUE(SceneUtilities::FindObjectsWithTag(root.GetTransform(), "Drink").empty());
}

TEST_F(SceneUtilitiesTest, FindParentWithTagWalksUpFromTheParentToTheRoot) {
  engine::GameObject& top = Make("Top", nullptr, "Level");
  engine::GameObject& mid = Make("Mid", &top, "Piece");
  engine::GameObject& leaf = Make("Leaf", &mid, "Piece");
  // The nearest match upwards wins. Mid asked for its own tag gives null, since its only ancestor
  // is tagged Level, and Top has no parent to test at all.
  struct Case {
    const engine::GameObject* from;
    const char* tag;
    const engine::GameObject* expected;
  } cases[] = {
      {&leaf, "Piece", &mid},     // the child itself is not tested
      {&leaf, "Level", &top},
      {&mid, "Piece", nullptr},
      {&top, "Level", nullptr},
      {&leaf, "Nothing", nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(SceneUtilities::FindParentWithTag(*c.from, c.tag), c.expected) << c.tag;
}

TEST_F(SceneUtilitiesTest, DestroyAndDisableAllChildrenReachTheDirectChildren) {
  engine::GameObject& box = Make("Box");
  engine::GameObject& first = Make("First", &box);
  Make("Grandchild", &first);
  Make("Second", &box);
  // Only the direct children's own flags are cleared. The grandchild keeps its flag, though it is
  // inactive through its parent.
  EXPECT_EQ(&SceneUtilities::DisableAllChildren(box.GetTransform()), &box.GetTransform());
  EXPECT_FALSE(first.ActiveSelf());
  EXPECT_FALSE(box.GetTransform().Child(1).GetGameObject().ActiveSelf());
  EXPECT_TRUE(first.GetTransform().Child(0).GetGameObject().ActiveSelf());
  EXPECT_TRUE(box.ActiveSelf());

  SceneUtilities::DestroyAllChildren(box.GetTransform());
  EXPECT_EQ(box.GetTransform().ChildCount(), 2);  // until the end of the frame
  driver.Step(0.02f);
  EXPECT_EQ(box.GetTransform().ChildCount(), 0);
  // Only Box is left: the grandchild went with First, without being destroyed by name.
  EXPECT_EQ(scene.ObjectCount(), 1u);
}

TEST_F(SceneUtilitiesTest, AssignLayerToHierarchySkipsWhatIsInactive) {
  engine::GameObject& root = Make("Root");
  engine::GameObject& on = Make("On", &root);
  engine::GameObject& off = Make("Off", &root);
  // Its own flag stays on; it is passed over below because its parent is off.
  engine::GameObject& underOff = Make("UnderOff", &off);
  off.SetActive(false);
  SceneUtilities::AssignLayerToHierarchy(root, 5);
  EXPECT_EQ(root.Layer(), 5);
  EXPECT_EQ(on.Layer(), 5);
  EXPECT_EQ(off.Layer(), 0);
  EXPECT_EQ(underOff.Layer(), 0);
  // An inactive object takes the layer itself, though its children are not searched.
  SceneUtilities::AssignLayerToHierarchy(off, 3);
  EXPECT_EQ(off.Layer(), 3);
  EXPECT_EQ(underOff.Layer(), 0);
}

TEST_F(SceneUtilitiesTest, ScaleAroundMovesByTheXRatioOnEveryAxis) {
  // The new position is the pivot plus the offset from it times newScale.x / scale.x. In the
  // second case the offset (2, 0, -2) halves to (1, 0, -1) and lands on (2, 1, 0); the new y and z
  // scales of 5 and 9 have no say in it. With a scale.x of 0 the position stays, but the new scale
  // is still set.
  struct Case {
    Vec3 scale, position, pivot, newScale, expectedPosition;
  } cases[] = {
      {{1, 1, 1}, {2, 2, 2}, {0, 0, 0}, {2, 2, 2}, {4, 4, 4}},
      {{2, 1, 1}, {3, 1, -1}, {1, 1, 1}, {1, 5, 9}, {2, 1, 0}},   // ratio 0.5 from x alone
      {{0, 1, 1}, {3, 1, -1}, {1, 1, 1}, {1, 1, 1}, {3, 1, -1}},  // no ratio from a flat x
  };
  for (const Case& c : cases) {
    engine::Transform& t = Make("T").GetTransform();
    t.SetLocalScale(c.scale);
    t.SetLocalPosition(c.position);
    SceneUtilities::ScaleAround(t, c.pivot, c.newScale);
    test::ExpectNear(t.LocalPosition(), c.expectedPosition);
    EXPECT_EQ(t.LocalScale(), c.newScale);
  }
}

TEST_F(SceneUtilitiesTest, CloneNamesEndBeforeTheFirstMark) {
  // The name is cut at the first "(Clone)", matched by case. A space before the mark is kept, and
  // a name that is nothing but the mark becomes empty.
  struct Case {
    const char* name;
    const char* expected;
  } cases[] = {
      {"Enemy(Clone)", "Enemy"},
      {"Enemy (Clone)", "Enemy "},
      {"Enemy(Clone)(Clone)", "Enemy"},
      {"Enemy", "Enemy"},
      {"(Clone)", ""},
      {"Enemy(clone)", "Enemy(clone)"},
  };
  for (const Case& c : cases) {
    engine::GameObject& o = Make(c.name);
    // Asked before the strip, while the object still carries the mark.
    EXPECT_EQ(SceneUtilities::GetNameWithoutClone(o), c.expected);
    SceneUtilities::StripCloneFromName(o);
    EXPECT_EQ(o.Name(), c.expected);
  }
}

TEST_F(SceneUtilitiesTest, GetCopyOfCopiesTheFieldsOfTheExactClassOnly) {
  engine::Material red;
  engine::GameObject& a = Make("A");
  engine::GameObject& b = Make("B");
  auto& from = a.AddComponent<engine::MeshRenderer>();
  from.mesh = engine::MeshKind::Sphere;
  from.color = {1, 0, 0, 1};
  from.material = red;
  auto& to = b.AddComponent<engine::MeshRenderer>();
  EXPECT_EQ(SceneUtilities::GetCopyOf<engine::MeshRenderer>(to, from), &to);
  EXPECT_EQ(to.mesh, engine::MeshKind::Sphere);
  EXPECT_EQ(to.color, (Rgba{1, 0, 0, 1}));
  EXPECT_FALSE(to.material);  // declared by the renderer base, not by the mesh renderer

  auto& line = b.AddComponent<engine::LineRenderer>();
  // Asked for through the shared base, but one is a line renderer and the other a mesh renderer.
  // The helper compares the objects' real classes, so it returns null and copies nothing.
  EXPECT_EQ(SceneUtilities::GetCopyOf<engine::Renderer>(line, from), nullptr);
  EXPECT_TRUE(line.positions.empty());

  auto& bob = a.AddComponent<FloatingObject>();
  bob.amplitude = 0.25f;
  bob.frequency = 3.0f;
  // Adds a new component of the same class to B and copies the fields into it; the pointer
  // returned is B's component, not the one on A.
  FloatingObject* copy = SceneUtilities::AddComponent(b, bob);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy, b.GetComponent<FloatingObject>());
  EXPECT_EQ(copy->amplitude, 0.25f);
  EXPECT_EQ(copy->frequency, 3.0f);
}

TEST_F(SceneUtilitiesTest, ComponentLookupsAcrossObjects) {
  engine::GameObject& a = Make("A");
  engine::GameObject& b = Make("B");
  engine::GameObject& c = Make("C", &a);
  engine::GameObject& hidden = Make("Hidden", &a);
  auto& ta = a.AddComponent<FloatingObject>();
  auto& tb = b.AddComponent<FloatingObject>();
  auto& tc = c.AddComponent<FloatingObject>();
  auto& lineA = a.AddComponent<engine::LineRenderer>();
  auto& meshC = c.AddComponent<engine::MeshRenderer>();
  auto& lineB = b.AddComponent<engine::LineRenderer>();
  // Gives FindInterfaces a renderer that it must leave out, because its object is switched off
  // below.
  hidden.AddComponent<engine::MeshRenderer>();
  hidden.SetActive(false);

  // Looks on the object of each listed component for the wanted type and keeps the list's order,
  // here C, A, B. In the next check A and B have no mesh renderer and are dropped, leaving no null
  // in their place.
  EXPECT_EQ(SceneUtilities::GetItemsAsT<engine::Renderer>(std::vector<FloatingObject*>{&tc, &ta, &tb}),
            (std::vector<engine::Renderer*>{&meshC, &lineA, &lineB}));
  EXPECT_EQ(SceneUtilities::GetItemsAsT<engine::MeshRenderer>(std::vector<FloatingObject*>{&ta, &tb, &tc}),
            (std::vector<engine::MeshRenderer*>{&meshC}));
  // Root by root, each root's own components first; inactive objects are passed over.
  EXPECT_EQ(SceneUtilities::FindInterfaces<engine::Renderer>(scene),
            (std::vector<engine::Renderer*>{&lineA, &meshC, &lineB}));
}

TEST_F(SceneUtilitiesTest, PlaneVectorsAndAngles) {
  // Positive angles turn from x towards y. (0, 3) by 45 degrees gives x = -3 × sin 45 = -2.1213
  // and y = 3 × cos 45 = 2.1213.
  struct Rotation {
    Vec2 v;
    float degrees;
    Vec2 expected;
  } rotations[] = {{{1, 0}, 90, {0, 1}}, {{1, 0}, -90, {0, -1}}, {{2, 1}, 180, {-2, -1}}, {{0, 3}, 45, {-2.1213f, 2.1213f}}};
  for (const Rotation& r : rotations) {
    test::ExpectNear(SceneUtilities::RotateDeg(r.v, r.degrees), r.expected);
    // The factor is π / 180, so both forms must agree on the same table.
    test::ExpectNear(SceneUtilities::RotateRad(r.v, r.degrees * 0.017453292f), r.expected);
  }
  test::ExpectNear(SceneUtilities::CreateVec2AngleDeg(60), Vec2{0.5f, 0.8660254f});
  test::ExpectNear(SceneUtilities::CreateVec2AngleRad(3.14159265f), Vec2{-1, 0});
  // The angle is measured from the x axis in the xy plane and z is ignored: (1, -1, 5) gives -45,
  // not 315.
  struct Angle {
    Vec3 v;
    float degrees;
  } angles[] = {{{1, 0, 9}, 0}, {{0, 1, 0}, 90}, {{-1, 0, 0}, 180}, {{1, -1, 5}, -45}};
  for (const Angle& a : angles) EXPECT_NEAR(SceneUtilities::GetAngleDeg(a.v), a.degrees, 1e-3f);
  EXPECT_EQ(SceneUtilities::XZ({1, 2, 3}), (Vec2{1, 3}));
  // The tolerance is held against the squared distance: 0.5 apart is 0.25.
  struct Equal {
    float tolerance;
    // The comparison is strict: a tolerance equal to the squared distance, 0.25, does not count as
    // equal. 0.5 and its square are exact in binary, so this edge is not blurred by rounding.
    bool equal;
  } equals[] = {{0.3f, true}, {0.25f, false}, {0.5f, true}, {0.2f, false}};
  for (const Equal& e : equals) EXPECT_EQ(SceneUtilities::V3Equal({0, 0, 0}, {0, 0.5f, 0}, e.tolerance), e.equal);
}

TEST_F(SceneUtilitiesTest, ClampRotationLimitsEachAxis) {
  struct Case {
    Quat q;
    // Limits in degrees for x, y and z, each holding to both sides of zero: with 30 on x, a turn
    // of -90 becomes -30 and not 30. A turn within its limit, such as 20 of 30, comes back as it
    // was.
    Vec3 bounds;
    Quat expected;
  } cases[] = {
      {Quat::AngleAxis(90, {1, 0, 0}), {30, 180, 180}, Quat::AngleAxis(30, {1, 0, 0})},
      {Quat::AngleAxis(-90, {1, 0, 0}), {30, 180, 180}, Quat::AngleAxis(-30, {1, 0, 0})},
      {Quat::AngleAxis(20, {0, 1, 0}), {30, 30, 30}, Quat::AngleAxis(20, {0, 1, 0})},
      {Quat::AngleAxis(50, {0, 0, 1}), {0, 0, 10}, Quat::AngleAxis(10, {0, 0, 1})},
      // The same rotation given as -q.
      {Quat{-0.0f, -0.38268343f, -0.0f, -0.9238795f}, {180, 30, 180}, Quat::AngleAxis(30, {0, 1, 0})},
  };
  for (const Case& c : cases) {
    Quat q = SceneUtilities::ClampRotation(c.q, c.bounds);
    EXPECT_LT(Quat::Angle(q, c.expected), 0.01f);
    // A quaternion must have length 1 to stand for a rotation, so the clamp has to normalise what
    // it changed.
    EXPECT_NEAR(Quat::Dot(q, q), 1.0f, 1e-5f);
  }
  // A half turn (w = 0) is as much +180 as -180 degrees: clamped, 30 degrees about its axis
  // either way, not the 0 / 0 of the other axes.
  Quat half = SceneUtilities::ClampRotation(Quat{1, 0, 0, 0}, {30, 180, 180});
  // The angle alone is checked, as either sign is allowed; y and z near 0 hold the axis to x. A
  // NaN would fail these comparisons too.
  EXPECT_NEAR(Quat::Angle(half, Quat::Identity()), 30.0f, 0.01f);
  EXPECT_NEAR(half.y, 0.0f, 1e-6f);
  EXPECT_NEAR(half.z, 0.0f, 1e-6f);
}

TEST_F(SceneUtilitiesTest, RectangleHelpersGrowWithTheDistanceButContainsShrinks) {
  const Rect r{0, 0, 10, 4};
  // Each side moves out by 1, so the width and height grow by 2: 10 to 12 and 4 to 6.
  EXPECT_EQ(SceneUtilities::Extend(r, 1), (Rect{-1, -1, 12, 6}));
  // Clamping works on the extended rectangle, x from -1 to 11 and y from -1 to 5. The three-part
  // form below passes its z of 7 through.
  EXPECT_EQ(SceneUtilities::Clamp2(r, {12, -3}, 1), (Vec2{11, -1}));
  EXPECT_EQ(SceneUtilities::Clamp3(r, {-5, 2, 7}, 0), (Vec3{0, 2, 7}));
  // The distance here moves the sides inwards: with 1 only x between 1 and 9 and y between 1 and 3
  // is inside, so (0.5, 2) is out. With -1 the area grows and takes in (-0.5, 2). A point on an
  // edge is outside.
  struct Inside {
    Vec2 p;
    float e;
    bool inside;
  } cases[] = {
      {{5, 2}, 0, true}, {{0, 2}, 0, false},  {{10, 2}, 0, false}, {{5, 4}, 0, false},
      {{5, 2}, 1, true}, {{0.5f, 2}, 1, false}, {{5, 3.2f}, 1, false}, {{-0.5f, 2}, -1, true},
  };
  for (const Inside& c : cases) EXPECT_EQ(SceneUtilities::Contains(r, c.p, c.e), c.inside) << c.p.x << "," << c.p.y;
  // The corners run around the rectangle from its minimum corner, along x first: x 1 + 3 = 4, y 2
  // + 4 = 6.
  const auto corners = SceneUtilities::GetCornerPoints({1, 2, 3, 4});
  EXPECT_EQ(corners[0], (Vec2{1, 2}));
  EXPECT_EQ(corners[1], (Vec2{4, 2}));
  EXPECT_EQ(corners[2], (Vec2{4, 6}));
  EXPECT_EQ(corners[3], (Vec2{1, 6}));
}

TEST_F(SceneUtilitiesTest, RandomRectanglePointsDrawXFirstAndStayInTheirArea) {
  const Rect r{2, 3, 10, 4};
  engine::Random random(7);
  engine::Random reference(7);
  const Vec2 p = SceneUtilities::RandomPosition(r, 1, random);
  // The area is extended by 1 before the draw: x from 2 - 1 to 12 + 1, y from 3 - 1 to 7 + 1.
  // Exact equality holds only if x is drawn before y.
  EXPECT_EQ(p.x, reference.Range(1.0f, 13.0f));
  EXPECT_EQ(p.y, reference.Range(2.0f, 8.0f));

  for (int i = 0; i < 200; ++i) {
    const Rect sub = SceneUtilities::RandomSubRect(r, 3, 1, random);
    EXPECT_EQ(sub.width, 3.0f);
    EXPECT_EQ(sub.height, 1.0f);
    EXPECT_GE(sub.XMin(), r.XMin());
    // Position plus size can round slightly above the far edge, so only the upper bounds have a
    // tolerance.
    EXPECT_LE(sub.XMax(), r.XMax() + 1e-5f);
    EXPECT_GE(sub.YMin(), r.YMin());
    EXPECT_LE(sub.YMax(), r.YMax() + 1e-5f);
  }
  // 50 does not fit into a width of 10, so the width is cut to 10 and the rectangle starts at the
  // left edge. The height of 2 fits and is kept.
  const Rect wide = SceneUtilities::RandomSubRect(r, 50, 2, random);
  EXPECT_EQ(wide.width, 10.0f);
  EXPECT_EQ(wide.XMin(), r.XMin());
  EXPECT_EQ(wide.height, 2.0f);
}

TEST_F(SceneUtilitiesTest, PreferenceBooleansAreOneAndZero) {
  // Declared before the preferences and so destroyed after them: the folder outlasts the object
  // that uses a file in it.
  test::TempFolder dir;
  engine::Preferences prefs(dir.Path() / "prefs.json");
  prefs.SetInt("two", 2);
  prefs.SetInt("one", 1);
  // Only a stored 1 reads as true, so 2 gives false even with a fallback of true. The fallback
  // decides only for a key that is missing.
  struct Case {
    const char* key;
    bool fallback;
    bool expected;
  } cases[] = {{"two", true, false}, {"one", false, true}, {"missing", true, true}, {"missing", false, false}};
  for (const Case& c : cases) EXPECT_EQ(SceneUtilities::PreferencesGetBool(prefs, c.key, c.fallback), c.expected);
  SceneUtilities::PreferencesSetBool(prefs, "on", true);
  SceneUtilities::PreferencesSetBool(prefs, "off", false);
  // The fallback of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(prefs.GetInt("on", -1), 1);
  EXPECT_EQ(prefs.GetInt("off", -1), 0);
}

TEST_F(SceneUtilitiesTest, LayerMasks) {
  // The layer number is taken modulo 32: 33 tests bit 1, which 0b10 has set.
  struct Contains {
    uint32_t mask;
    int layer;
    bool contains;
  } contains[] = {{0b100, 2, true}, {0b100, 1, false}, {0x80000000u, 31, true}, {0b10, 33, true}, {0, 0, false}};
  for (const Contains& c : contains) EXPECT_EQ(SceneUtilities::ContainsLayer(c.mask, c.layer), c.contains) << c.layer;
  // The result is the highest set bit, so 0b1010 gives 3 and a full mask 31; an empty mask gives
  // -1.
  struct ToInt {
    uint32_t mask;
    int layer;
  } toInt[] = {{1, 0}, {1u << 8, 8}, {0x80000000u, 31}, {0b1010, 3}, {0xFFFFFFFFu, 31}, {0, -1}};
  for (const ToInt& c : toInt) EXPECT_EQ(SceneUtilities::LayerMaskToInt(c.mask), c.layer) << c.mask;
}

TEST_F(SceneUtilitiesTest, CollidersAndTheCapsuleCast) {
  engine::GameObject& a = Make("A");
  auto& boxA = a.AddComponent<engine::BoxCollider>();
  boxA.SetSize({2, 2, 2});
  engine::GameObject& b = Make("B");
  b.GetTransform().SetPosition({5, 1, 0});
  auto& boxB = b.AddComponent<engine::BoxCollider>();
  // With one collider the result is that collider's own bounds; starting from an empty box at the
  // origin would stretch it to (0, 0, 0).
  test::ExpectBounds(SceneUtilities::CombineColliderBounds({&boxB}), {5, 1, 0}, {0.5f, 0.5f, 0.5f});
  // A spans x from -1 to 1 and B from 4.5 to 5.5. Together that is -1 to 5.5, with its centre at
  // 2.25 and half its size 3.25.
  test::ExpectBounds(SceneUtilities::CombineColliderBounds({&boxA, &boxB}), {2.25f, 0.25f, 0}, {3.25f, 1.25f, 1});

  engine::GameObject& body = Make("Body");
  body.GetTransform().SetLocalScale({2, 3, 2});
  auto& capsule = body.AddComponent<engine::CapsuleCollider>();  // radius 0.5, height 2
  capsule.SetCenter({0, 1, 0});
  Vec3 lower, upper;
  float radius = 0;
  // The second argument shifts the whole capsule by 1 in x. The radius scales with x and z to 0.5
  // × 2 = 1 and the height with y to 6. The two points are the centres of the end spheres, at y 3
  // - 2 and 3 + 2, not the tips at 0 and 6.
  SceneUtilities::GetCapsuleCastData(capsule, {1, 0, 0}, lower, upper, radius);
  EXPECT_FLOAT_EQ(radius, 1.0f);
  test::ExpectNear(lower, {1, 1, 0});  // centre (0, 3, 0), minus half of 3 × 2 − 2 × 1
  test::ExpectNear(upper, {1, 5, 0});
}

TEST_F(SceneUtilitiesTest, LaunchSpeedCarriesTheProjectileOntoItsTarget) {
  const float g = 9.81f;
  // At 45 degrees on level ground the speed is the root of distance × g, here 10 × 9.81 = 98.1.
  EXPECT_NEAR(SceneUtilities::CalculateLaunchSpeed(10, 0, g, 0.7853982f), std::sqrt(98.1f), 1e-3f);
  // A positive yOffset puts the target below the launch point, hence the -yOffset compared below.
  // The last case fires level and falls 4 while crossing 3, which takes about 0.9 s at about 3.3
  // units per second.
  struct Case {
    float distance, yOffset, angle;
  } cases[] = {{10, 0, 0.7853982f}, {6, 2, 0.5f}, {8, -1.5f, 1.0f}, {3, 4, 0.0f}};
  for (const Case& c : cases) {
    const float v = SceneUtilities::CalculateLaunchSpeed(c.distance, c.yOffset, g, c.angle);
    const float t = c.distance / (v * std::cos(c.angle));  // when it is above the target
    const float height = v * std::sin(c.angle) * t - 0.5f * g * t * t;
    EXPECT_NEAR(height, -c.yOffset, 1e-3f) << c.distance << " " << c.yOffset;
  }
  // A target above the line of fire cannot be reached at that angle: there is no speed.
  EXPECT_TRUE(std::isnan(SceneUtilities::CalculateLaunchSpeed(10, -11, g, 0.7853982f)));
}

TEST_F(SceneUtilitiesTest, ViewportSizeAndCanvasPosition) {
  engine::GameObject& eye = Make("Eye");
  auto& camera = eye.AddComponent<engine::Camera>();
  camera.pixelWidth = 500;
  camera.pixelHeight = 1000;
  // An aspect of 0 means the camera's own, 500 / 1000. The height is 2 × 10 × tan 30 = 11.547 and
  // the width half of that; an aspect of 2 gives twice the height instead.
  const Vec2 own = SceneUtilities::CalculateViewportWorldSizeAtDistance(camera, 10, 0);
  EXPECT_NEAR(own.y, 11.547f, 1e-3f);
  EXPECT_NEAR(own.x, 5.774f, 1e-3f);
  const Vec2 given = SceneUtilities::CalculateViewportWorldSizeAtDistance(camera, 10, 2);
  EXPECT_NEAR(given.x, 23.094f, 1e-3f);

  driver.AddModule<engine::InterfaceSystem>().SetScreenSize({500, 1000});
  engine::GameObject& hud = Make("Hud");
  auto& canvas = hud.AddComponent<engine::Canvas>();
  // The 500 pixels of width become 250 canvas units, so a quarter of the width is 62.5. The origin
  // of canvas positions is the centre of the view.
  canvas.scaleFactor = 2.0f;
  auto& rect = hud.AddComponent<engine::RectTransform>();
  test::ExpectNear(SceneUtilities::WorldToCanvasPosition(canvas, rect, camera, {0, 0, 10}), Vec2{0, 0});
  const Vec3 right{own.x / 4, 0, 10};  // a quarter of the view's width right of its centre
  test::ExpectNear(SceneUtilities::WorldToCanvasPosition(canvas, rect, camera, right), Vec2{62.5f, 0}, 1e-2f);
  canvas.renderMode = engine::RenderMode::ScreenSpaceCamera;  // laid out on the screen the same way
  test::ExpectNear(SceneUtilities::WorldToCanvasPosition(canvas, rect, camera, right), Vec2{62.5f, 0}, 1e-2f);
}

TEST_F(SceneUtilitiesTest, RandomValuesFollowTheirDraws) {
  engine::Random random(11);
  engine::Random reference(11);
  // Each helper takes exactly one draw. One draw too many would put the two generators out of step
  // and fail the later rounds.
  for (int i = 0; i < 20; ++i) {
    const Vec2 p = SceneUtilities::RandomOnUnitCircle(random);
    const float angle = reference.Range(0.0f, 6.2831855f);
    test::ExpectNear(p, Vec2{std::cos(angle), std::sin(angle)}, 1e-6f);
    // A draw below 0.5 gives -1 here but true in the next check.
    EXPECT_EQ(SceneUtilities::RandomSign(random), reference.Range(0.0f, 1.0f) < 0.5f ? -1.0f : 1.0f);
    EXPECT_EQ(SceneUtilities::RandomBool(random), reference.Range(0.0f, 1.0f) < 0.5f);
  }
}

TEST_F(SceneUtilitiesTest, RandomElementOfMissingEmptyAndSingleLists) {
  engine::Random random(3);
  engine::Random reference(3);
  const std::vector<int> empty;
  const std::vector<int> one{42};
  const std::vector<int> many{1, 2, 3, 4};
  EXPECT_FALSE(SceneUtilities::HasElements<int>(nullptr));
  EXPECT_FALSE(SceneUtilities::HasElements(&empty));
  EXPECT_TRUE(SceneUtilities::HasElements(&one));
  EXPECT_EQ(SceneUtilities::RandomElement<int>(nullptr, random), nullptr);
  EXPECT_EQ(SceneUtilities::RandomElement(&empty, random), nullptr);
  EXPECT_EQ(SceneUtilities::RandomElement(&one, random), &one[0]);
  // Comparing the next raw numbers shows that the null, empty and single lists used no draw. It
  // takes one from each generator, so they stay in step for the pick below.
  EXPECT_EQ(random.NextU32(), reference.NextU32());  // nothing drawn so far
  // The result points into the caller's list. The upper end of the integer range is left out, so
  // the index runs from 0 to 3.
  const int* picked = SceneUtilities::RandomElement(&many, random);
  EXPECT_EQ(picked, &many[static_cast<std::size_t>(reference.Range(0, 4))]);
}

TEST_F(SceneUtilitiesTest, NumbersAndText) {
  // The share of the source range is carried over unclamped, so 15 of 0 to 10 gives 1.5. A range
  // may run backwards: 1 on the way from 2 to 0 is half, which is 5 of 10.
  struct Remap {
    float value, from1, to1, from2, to2, expected;
  } remaps[] = {{5, 0, 10, 0, 1, 0.5f}, {15, 0, 10, 0, 1, 1.5f}, {-2, 0, 10, 100, 200, 80}, {1, 2, 0, 0, 10, 5},
               {3, 4, 4, 7, 9, 7}};  // an empty source range lands on the target's start
  for (const Remap& r : remaps) {
    EXPECT_FLOAT_EQ(SceneUtilities::Remap(r.value, r.from1, r.to1, r.from2, r.to2), r.expected);
  }
  EXPECT_TRUE(SceneUtilities::RoughlyEqual(1.0f, 1.05f, 0.1f));
  EXPECT_FALSE(SceneUtilities::RoughlyEqual(1.0f, 1.5f, 0.5f));  // strictly below

  // INT_MIN is the edge case: its positive value does not fit in an int, so digits cannot be taken
  // by simply negating it.
  struct Append {
    int value;
    const char* text;
  } appends[] = {{0, "0"}, {7, "7"}, {-305, "-305"}, {1000, "1000"}, {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"}};
  for (const Append& a : appends) {
    // Text already in the string must survive, which shows that the digits are appended.
    std::string s = "x=";
    SceneUtilities::AppendNonAlloc(s, a.value);
    EXPECT_EQ(s, std::string("x=") + a.text);
  }
}

}  // namespace
