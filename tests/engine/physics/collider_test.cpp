/*
 * Checks what colliders report about themselves: world bounds under turns, scales and disabling,
 * the fields the type registry knows, and the settings an instantiated copy takes over. Bounds are
 * read straight after a transform or size is set, with no driver step between. The last test ends
 * in a raycast, which ties the copied settings to the physics world.
 */
#include <gtest/gtest.h>

#include "engine/types/type_registry.h"
#include "physics_fixture.h"
#include "support/expect_near.h"

using engine::GameObject;
using engine::Vec3;

namespace {

class ColliderTest : public test::PhysicsTest {};

TEST_F(ColliderTest, BoundsFollowCentreTurnAndScale) {
  GameObject& o = Object("o", {1, 2, 3});
  o.GetTransform().SetLocalEulerAngles({0, 90, 0});
  auto& box = Box(o, {1, 2, 4});
  box.SetCenter({0, 0, 1});  // along the object's forward, which now points along +x
  // The centre is {1, 2, 3} plus one unit along +x. The half sizes {0.5, 1, 2} become {2, 1, 0.5}
  // because the quarter turn swaps x and z.
  test::ExpectBounds(box.GetBounds(), {2, 2, 3}, {2, 1, 0.5f});

  GameObject& s = Object("s", {0, 0, 0});
  s.GetTransform().SetLocalScale({1, 3, -2});
  auto& sphere = s.AddComponent<engine::SphereCollider>();
  // A sphere stays round under uneven scale: the largest absolute factor, 3, multiplies the
  // default radius 0.5 on each axis.
  test::ExpectBounds(sphere.GetBounds(), {0, 0, 0}, {1.5f, 1.5f, 1.5f});

  GameObject& c = Object("c", {0, 0, 0});
  c.GetTransform().SetLocalScale({2, 3, 1});
  auto& capsule = c.AddComponent<engine::CapsuleCollider>();  // radius 0.5, height 2, along y
  // The radius takes the larger crosswise factor, 0.5 * 2 = 1; the height takes the factor along
  // the axis, 2 * 3 = 6, so the half height is 3.
  test::ExpectBounds(capsule.GetBounds(), {0, 0, 0}, {1, 3, 1});
  capsule.SetHeight(0.5f);  // shorter than its width: a ball
  test::ExpectBounds(capsule.GetBounds(), {0, 0, 0}, {1, 1, 1});
}

TEST_F(ColliderTest, BoundsAreReportedWhileDisabledToo) {
  GameObject& o = Object("o", {0, 4, 0});
  auto& box = Box(o, {2, 2, 2});
  box.SetEnabled(false);
  test::ExpectBounds(box.GetBounds(), {0, 4, 0}, {1, 1, 1});
}

TEST_F(ColliderTest, PhysicsTypesAreRegisteredWithTheirDataFields) {
  struct Expect {
    const char* type;
    std::vector<const char*> fields;
  };
  for (const Expect& e : {Expect{"Collider", {"isTrigger", "center"}}, Expect{"BoxCollider", {"size"}},
                          Expect{"SphereCollider", {"radius"}},
                          Expect{"CapsuleCollider", {"radius", "height", "direction"}},
                          Expect{"Rigidbody", {"mass", "isKinematic", "useGravity"}}}) {
    const engine::TypeInfo* info = engine::TypeRegistry::Find(e.type);
    ASSERT_NE(info, nullptr) << e.type;
    for (const char* field : e.fields) EXPECT_NE(info->FindField(field), nullptr) << e.type << "." << field;
  }
  EXPECT_TRUE(engine::TypeRegistry::Find("Collider")->IsAbstract());
}

TEST_F(ColliderTest, AnInstanceOfATemplateTakesPartWithTheTemplatesSettings) {
  engine::Scene templates(engine::SceneMode::Edit);
  GameObject& drink = templates.CreateObject("drink");
  auto& sphere = drink.AddComponent<engine::SphereCollider>();
  sphere.SetRadius(2.0f);
  sphere.SetIsTrigger(true);
  auto& body = drink.AddComponent<engine::Rigidbody>();
  body.SetIsKinematic(true);

  GameObject& copy = scene.Instantiate(drink, Vec3{0, 0, 10}, engine::Quat::Identity());
  auto* copied = copy.GetComponent<engine::SphereCollider>();
  ASSERT_NE(copied, nullptr);
  EXPECT_FLOAT_EQ(copied->Radius(), 2.0f);
  EXPECT_TRUE(copied->IsTrigger());
  EXPECT_TRUE(copy.GetComponent<engine::Rigidbody>()->IsKinematic());

  engine::RaycastHit hit;
  ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(&hit.collider->GetGameObject(), &copy);
  // The sphere's near side lies at 10 - 2 = 8. No step has run since the copy was made, so it must
  // be in the physics world at once.
  EXPECT_NEAR(hit.distance, 8.0f, 1e-3f);
}

}  // namespace
