/*
 * Checks which collider a ray reports and with what point, normal and distance. Most tests place a
 * few objects through the fixture and cast straight away; those that move static colliders, or
 * need trigger callbacks, step the driver first. The cases cover the shapes, the filters by
 * length, layer and trigger, rays that start inside a collider, and colliders that belong to a
 * parent's body. The door test joins both sides: a trigger callback casts a ray to decide whether
 * the entry counts.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/physics/physics_layers.h"
#include "physics_fixture.h"
#include "support/expect_near.h"

using engine::GameObject;
using engine::RaycastHit;
using engine::Vec3;

namespace {

constexpr float STEP = 0.02f;

class RaycastTest : public test::PhysicsTest {};

// The door's rule: of the doors whose trigger volumes the character touches, only the one
// its forward ray meets counts.
class Door : public engine::Component {
 public:
  int raised = 0;
  void OnTriggerEnter(engine::Collider& other, engine::Collider& /*self*/) override {
    if (!other.CompareTag("Player")) return;
    auto* physics = GetServices().Find<engine::PhysicsWorld>();
    const engine::Transform& t = other.GetTransform();
    RaycastHit hit;
    // The hit is read only after Raycast returns true. Comparing transforms by address asks
    // whether the collider met sits on this very door, so the neighbour's callback, which casts
    // the same ray, does not count.
    if (physics->Raycast(t.Position(), t.Forward(), hit) && &hit.collider->GetTransform() == &GetTransform()) {
      ++raised;
    }
  }
};

TEST_F(RaycastTest, OfTwoDoorsSideBySideTheForwardRayPicksTheOneAhead) {
  Door* doors[2];
  for (int i = 0; i < 2; ++i) {
    // Each door is 2 wide, so the left one covers x from -2 to 0 and the right one 0 to 2. They
    // meet at x = 0 without a gap.
    GameObject& door = Object(i == 0 ? "left" : "right", {i == 0 ? -1.0f : 1.0f, 1, 5});
    Box(door, {2, 2, 0.2f}, true);
    doors[i] = &door.AddComponent<Door>();
  }
  // The character straddles both doors' volumes but heads into the right one.
  GameObject& character = Object("character", {0.3f, 1, 3});
  character.SetTag("Player");
  Body(character, true);
  auto& feet = character.AddComponent<engine::SphereCollider>();
  // At x = 0.3 a radius of 0.6 reaches from -0.3 to 0.9 and so touches both doors, while the ray
  // from the centre runs along x = 0.3 and meets the right one.
  feet.SetRadius(0.6f);
  feet.SetIsTrigger(true);
  // The walk goes from z = 3 to 7, right through the doors. Contact starts near z = 4.3, when the
  // centre is still short of the door face at 4.9, so the ray starts in front of it. It also
  // starts inside the feet sphere, which it must pass through.
  for (int i = 0; i < 40; ++i) {
    character.GetTransform().SetPosition(character.GetTransform().Position() + Vec3{0, 0, 0.1f});
    driver.Step(STEP);
  }
  EXPECT_EQ(doors[0]->raised, 0);
  // Exactly one although the overlap lasts many steps: the entry is reported once.
  EXPECT_EQ(doors[1]->raised, 1);
}

struct ShapeCase {
  const char* name;
  int kind;  // 0 box, 1 sphere, 2 capsule
  Vec3 origin;
  Vec3 direction;
  Vec3 point;
  Vec3 normal;
};

class RaycastShapeTest : public test::PhysicsTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(RaycastShapeTest, ReportsTheColliderPointNormalAndDistance) {
  const ShapeCase& c = GetParam();
  GameObject& target = Object("target", {0, 0, 0});
  if (c.kind == 0) Box(target, {2, 2, 2});
  if (c.kind == 1) target.AddComponent<engine::SphereCollider>().SetRadius(1.0f);
  if (c.kind == 2) target.AddComponent<engine::CapsuleCollider>().SetDirection(engine::CapsuleDirection::X);
  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast(c.origin, c.direction, hit));
  EXPECT_EQ(&hit.collider->GetGameObject(), &target);
  test::ExpectNear(hit.point, c.point, 1e-3f);
  test::ExpectNear(hit.normal, c.normal, 1e-3f);
  // The distance is in world units whatever the length of the direction. SphereSide casts {-3, 0,
  // 0} from x = 7 to x = 1 and must give 6, not 2.
  EXPECT_NEAR(hit.distance, Vec3::Distance(c.origin, c.point), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, RaycastShapeTest,
    ::testing::Values(ShapeCase{"BoxFront", 0, {0, 0, -10}, {0, 0, 1}, {0, 0, -1}, {0, 0, -1}},
                      ShapeCase{"BoxTopAtAnAngle", 0, {0, 5, -4}, {0, -1, 1}, {0, 1, 0}, {0, 1, 0}},
                      ShapeCase{"SphereSide", 1, {7, 0, 0}, {-3, 0, 0}, {1, 0, 0}, {1, 0, 0}},
                      ShapeCase{"CapsuleEnd", 2, {-9, 0, 0}, {1, 0, 0}, {-1, 0, 0}, {-1, 0, 0}},
                      ShapeCase{"CapsuleFlank", 2, {0.5f, 4, 0}, {0, -1, 0}, {0.5f, 0.5f, 0}, {0, 1, 0}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(RaycastTest, LengthLayersTriggersAndDisabledCollidersDecideWhatIsHit) {
  GameObject& far = Object("far", {0, 0, 1000});
  Box(far, {2, 2, 2});
  GameObject& hidden = Object("hidden", {0, 0, 50});
  hidden.SetLayer(engine::IGNORE_RAYCAST_LAYER);
  Box(hidden, {2, 2, 2});
  GameObject& zone = Object("zone", {0, 0, 20});
  auto& zoneBox = Box(zone, {2, 2, 2}, true);
  GameObject& wall = Object("wall", {0, 0, 10});
  wall.SetLayer(5);
  auto& wallBox = Box(wall, {2, 2, 2});

  RaycastHit hit;
  // The lambda writes into the shared hit, so the distance checks below refer to the latest call.
  auto hitName = [&](float distance, uint32_t mask, engine::TriggerQuery triggers) -> std::string {
    return physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, distance, mask, triggers) ? hit.collider->Name() : "-";
  };
  using engine::DEFAULT_RAYCAST_LAYERS;
  using engine::TriggerQuery;
  EXPECT_EQ(hitName(engine::UNLIMITED_DISTANCE, DEFAULT_RAYCAST_LAYERS, TriggerQuery::Collide), "wall");
  // The wall's near face is at 10 - 1 = 9, just beyond a ray of 8.9.
  EXPECT_EQ(hitName(8.9f, DEFAULT_RAYCAST_LAYERS, TriggerQuery::Collide), "-");
  EXPECT_EQ(hitName(engine::UNLIMITED_DISTANCE, DEFAULT_RAYCAST_LAYERS & ~engine::LayerBit(5), TriggerQuery::Collide),
            "zone");
  EXPECT_EQ(hitName(engine::UNLIMITED_DISTANCE, DEFAULT_RAYCAST_LAYERS & ~engine::LayerBit(5), TriggerQuery::Ignore),
            "far");
  // The default mask leaves out the hidden object's layer, which is why the cast above passed it
  // and reached far. With the full mask it is met, at 50 - 1 = 49.
  EXPECT_EQ(hitName(engine::UNLIMITED_DISTANCE, engine::ALL_LAYERS & ~engine::LayerBit(5), TriggerQuery::Ignore),
            "hidden");
  EXPECT_NEAR(hit.distance, 49.0f, 1e-3f);
  wallBox.SetEnabled(false);
  zoneBox.SetEnabled(false);
  EXPECT_EQ(hitName(engine::UNLIMITED_DISTANCE, DEFAULT_RAYCAST_LAYERS, TriggerQuery::Collide), "far");
  EXPECT_NEAR(hit.distance, 999.0f, 1e-2f);
  EXPECT_EQ(hitName(engine::UNLIMITED_DISTANCE, engine::LayerBit(7), TriggerQuery::Collide), "-");
}

TEST_F(RaycastTest, ARayStartingInsideAColliderPassesThroughIt) {
  GameObject& self = Object("self", {0, 0, 0});
  Box(self, {2, 2, 2});
  GameObject& ahead = Object("ahead", {0, 0, 5});
  Box(ahead, {2, 2, 2});
  RaycastHit hit;
  // Neither the near nor the far face of the box around the origin is reported.
  ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->Name(), "ahead");
}

TEST_F(RaycastTest, APartOfABodysShapeIsReportedAsItsOwnCollider) {
  GameObject& cart = Object("cart", {0, 0, 0});
  Body(cart, true);
  Box(cart, {1, 1, 1});
  GameObject& flag = Object("flag", {0, 3, 0}, &cart.GetTransform());
  Box(flag, {1, 1, 1});
  flag.SetLayer(4);
  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast({0, 3, -5}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->Name(), "flag");
  // The filter goes by the flag's own layer, not by that of the body it belongs to. The cart's box
  // ends at y = 0.5, so nothing else lies on this ray.
  EXPECT_FALSE(physics.Raycast({0, 3, -5}, {0, 0, 1}, hit, 100.0f, engine::ALL_LAYERS & ~engine::LayerBit(4)));
  ASSERT_TRUE(physics.Raycast({0, 0, -5}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->Name(), "cart");
}

TEST_F(RaycastTest, StaticCollidersMovedByTheGameAreFoundWhereTheyWentAfterTheNextStep) {
  GameObject& track = Object("track", {0, 0, 0});
  GameObject& spike = Object("spike", {0, 0, 10}, &track.GetTransform());
  Box(spike, {1, 1, 1});
  track.GetTransform().SetPosition({0, 5, 0});
  // Only the parent was moved. The step is what carries the spike's new world placement into the
  // physics world.
  driver.Step(STEP);
  RaycastHit hit;
  EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit));
  ASSERT_TRUE(physics.Raycast({0, 5, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);

  spike.GetTransform().SetLocalScale({1, 1, 4});
  driver.Step(STEP);
  ASSERT_TRUE(physics.Raycast({0, 5, 0}, {0, 0, 1}, hit));
  // Scale 4 makes the half depth 2, so the near face moves from 9.5 to 10 - 2 = 8.
  EXPECT_NEAR(hit.distance, 8.0f, 1e-3f);
}

}  // namespace
