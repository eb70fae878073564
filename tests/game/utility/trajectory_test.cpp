/*
 * Checks the preview of a thrown object's flight: the points of the line, the fading dots laid on
 * them and the launch velocity that has to fly the same path. The fixture hangs a line and a
 * Trajectory on an object below the thrower and keeps the dot tuning in shared variables. A test
 * changes public fields or the world's gravity, steps the driver and then reads the line and the
 * dot pool, because a frame redraws them and an assignment alone does not. The expected distances
 * follow from the flat-ground projectile formulas.
 */
#include "game/utility/trajectory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/data/asset_database.h"
#include "engine/data/data_source.h"
#include "engine/frame/frame_driver.h"
#include "engine/physics/physics_world.h"
#include "engine/render/mesh_renderer.h"
#include "support/expect_near.h"

using engine::Vec3;
using Verdane::Utility::Trajectory;

namespace {

constexpr float FRAME = 0.02f;

class TrajectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db.Load(source);
    // A fatal failure here keeps the test body from running, so no test goes on without the dot
    // template.
    ASSERT_TRUE(db.Errors().empty()) << db.Errors()[0].Format();
    delta.SetValue(0.1f);
    lowest.SetValue(0.3f);
    radius.SetValue(0.2f);
    // Away from the origin, so that a world position used where a local one belongs would show in
    // the compared points.
    thrower.GetTransform().SetPosition({4, 1, -2});
    line.useWorldSpace = false;
    trajectory.deltaTransparencyTrajectory = delta;
    trajectory.maxTransparencyTrajectory = lowest;
    trajectory.dotRadiusTrajectory = radius;
    trajectory.dotTemplate = db.Find<engine::Template>("dot");
    trajectory.isTrajectoryVisible = true;
  }

  std::vector<float> Opacities() const {
    std::vector<float> out;
    for (const auto& dot : trajectory.dotsGO) {
      out.push_back(dot->GetComponent<engine::MeshRenderer>()->GetMaterial().color.a);
    }
    return out;
  }
  int ActiveDots() const {
    int n = 0;
    for (const auto& dot : trajectory.dotsGO) n += dot->ActiveSelf();
    return n;
  }

  engine::MemorySource source{{{"dot.json", R"({"type": "Template", "root": {"name": "Dot",
      "components": [{"type": "MeshRenderer", "mesh": "Sphere"}]}})"}}};
  engine::AssetDatabase db;
  // Declared ahead of the references below: members are initialised in declaration order, and
  // those references come from the driver or from objects made through it.
  engine::FrameDriver driver;
  engine::PhysicsWorld& physics = driver.AddModule<engine::PhysicsWorld>();
  engine::Scene& scene = driver.GetScene();
  SharedVariable<float> delta;
  SharedVariable<float> lowest;
  SharedVariable<float> radius;
  engine::GameObject& thrower = scene.CreateObject("Thrower");
  engine::GameObject& arc = scene.CreateObject("Arc", &thrower.GetTransform());
  engine::LineRenderer& line = arc.AddComponent<engine::LineRenderer>();
  Trajectory& trajectory = arc.AddComponent<Trajectory>();
};

TEST_F(TrajectoryTest, TheArcRunsAlongZFromTheOriginToTheFlatGroundLanding) {
  struct Case {
    float speed, angle, gravity;
    int resolution;
    // Landing is speed² · sin(2 · angle) / gravity and the apex height is (speed · sin(angle))² /
    // (2 · gravity). For 10 at 30 degrees under 9.81 that is 86.60 / 9.81 = 8.828 and 25 / 19.62 =
    // 1.274, with the apex halfway at 4.414.
    float landing, apexZ, apexY;
  } cases[] = {
      {10, 30, 9.81f, 10, 8.828f, 4.414f, 1.274f},
      {20, 45, 9.81f, 4, 40.775f, 20.387f, 10.194f},
      {10, 30, 20.0f, 2, 4.330f, 2.165f, 0.625f},  // the world's gravity, not a fixed one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    physics.SetGravity({0, -c.gravity, 0});
    trajectory.speed = c.speed;
    trajectory.angle = c.angle;
    trajectory.resolution = c.resolution;
    driver.Step(FRAME);
    ASSERT_EQ(line.PositionCount(), c.resolution + 1);
    test::ExpectNear(line.GetPosition(0), {0, 0, 0});
    test::ExpectNear(line.GetPosition(c.resolution), {0, 0, c.landing}, 2e-3f);
    // The resolutions in the table are even, so this index is the exact middle point, where the
    // apex lies.
    test::ExpectNear(line.GetPosition(c.resolution / 2), {0, c.apexY, c.apexZ}, 2e-3f);
    const float theta = c.angle * 0.017453292f;
    for (int i = 0; i <= c.resolution; ++i) {
      const Vec3 p = line.GetPosition(i);
      // The horizontal speed is constant, so z gives the time. In the first case z = 4.414 at
      // 8.660 per second is 0.510 s, and 5 · 0.510 - 4.905 · 0.510² gives the apex height of
      // 1.274.
      const float t = p.z / (c.speed * std::cos(theta));  // on the parabola of that launch
      EXPECT_NEAR(p.y, c.speed * std::sin(theta) * t - 0.5f * c.gravity * t * t, 1e-3f);
    }
  }
}

TEST_F(TrajectoryTest, DotsSitOnThePointsUnderTheParentAndFadeDownToTheLowestOpacity) {
  driver.Step(FRAME);
  ASSERT_EQ(trajectory.dotsGO.size(), 11u);
  // Dot k has opacity 1 - 0.1 · k, held at the lowest value of 0.3: dot 7 reaches it exactly, and
  // dot 8 would be at 0.2 without the floor.
  const std::vector<float> expected{1, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.3f, 0.3f, 0.3f};
  const std::vector<float> seen = Opacities();
  for (std::size_t k = 0; k < expected.size(); ++k) EXPECT_NEAR(seen[k], expected[k], 1e-5f) << k;
  for (int k = 0; k < 11; ++k) {
    const engine::GameObject& dot = *trajectory.dotsGO[static_cast<std::size_t>(k)];
    EXPECT_EQ(dot.GetTransform().Parent(), &thrower.GetTransform());
    EXPECT_EQ(dot.GetTransform().LocalPosition(), line.GetPosition(k));
    EXPECT_EQ(dot.GetTransform().LocalScale(), (Vec3{0.2f, 0.2f, 0.2f}));
    EXPECT_TRUE(dot.ActiveSelf());
    const engine::Rgba colour = dot.GetComponent<engine::MeshRenderer>()->GetMaterial().color;
    // Alpha is set to 1 on the compared copy because the fade was checked above; only the tint
    // matters here.
    EXPECT_EQ(colour.WithAlpha(1), engine::Rgba::White());
  }

  // The pool is reused; only a longer arc makes new dots, and a shorter one leaves the rest.
  const std::size_t objects = scene.ObjectCount();
  // The shared radius is read again on a later frame, so existing dots are rescaled without being
  // rebuilt.
  radius.SetValue(0.5f);
  driver.Step(FRAME);
  EXPECT_EQ(scene.ObjectCount(), objects);
  EXPECT_EQ(trajectory.dotsGO[10]->GetTransform().LocalScale(), (Vec3{0.5f, 0.5f, 0.5f}));
  trajectory.resolution = 12;
  driver.Step(FRAME);
  EXPECT_EQ(trajectory.dotsGO.size(), 13u);
  // Five points now need dots 0 to 4. Dots 5 to 12 stay active where the longer arc put them, so a
  // count of active dots is not the count of points.
  trajectory.resolution = 4;
  driver.Step(FRAME);
  EXPECT_EQ(trajectory.dotsGO.size(), 13u);
  EXPECT_EQ(ActiveDots(), 13);
  EXPECT_EQ(trajectory.dotsGO[4]->GetTransform().LocalPosition(), line.GetPosition(4));
}

TEST_F(TrajectoryTest, HidingAndShowingFollowTheWish) {
  driver.Step(FRAME);
  trajectory.HideTrajectory();
  EXPECT_FALSE(line.Enabled());
  // The line goes at once, but the dots are switched off only by the next frame.
  EXPECT_EQ(ActiveDots(), 11);
  driver.Step(FRAME);
  EXPECT_EQ(ActiveDots(), 0);

  // With the wish off, ShowTrajectory must not bring the line back.
  trajectory.isTrajectoryVisible = false;
  trajectory.ShowTrajectory();
  EXPECT_FALSE(line.Enabled());
  trajectory.isTrajectoryVisible = true;
  trajectory.ShowTrajectory();
  EXPECT_TRUE(line.Enabled());
  driver.Step(FRAME);
  EXPECT_EQ(ActiveDots(), 11);
}

TEST_F(TrajectoryTest, WithoutTheWishTheLastDrawnArcAndDotsStayAsTheyWere) {
  driver.Step(FRAME);
  const Vec3 end = line.GetPosition(10);
  const Vec3 lastDot = trajectory.dotsGO[10]->GetTransform().LocalPosition();
  trajectory.isTrajectoryVisible = false;
  // A redraw at this speed would land at about 0.79 instead of 8.83, so an unchanged end point
  // proves that nothing was drawn.
  trajectory.speed = 3;
  driver.Step(FRAME);
  EXPECT_EQ(line.GetPosition(10), end);
  EXPECT_EQ(trajectory.dotsGO[10]->GetTransform().LocalPosition(), lastDot);
  EXPECT_EQ(ActiveDots(), 11);
}

TEST_F(TrajectoryTest, TheLaunchVelocityFliesThePreviewedArc) {
  trajectory.speed = 10;
  trajectory.angle = 30;
  test::ExpectNear(trajectory.GetLaunchVelocity(), {0, 5, 8.660f}, 1e-3f);
  struct Case {
    float speed, angle, gravity;
  } cases[] = {{10, 30, 9.81f}, {7, 60, 9.81f}, {15, 10, 25.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    physics.SetGravity({0, -c.gravity, 0});
    trajectory.speed = c.speed;
    trajectory.angle = c.angle;
    driver.Step(FRAME);
    const Vec3 v = trajectory.GetLaunchVelocity();
    EXPECT_NEAR(v.Length(), c.speed, 1e-3f);
    const float flight = 2.0f * v.y / c.gravity;  // back at the launch height
    // For the first case the flight lasts 2 · 5 / 9.81 = 1.019 s, and 8.660 · 1.019 = 8.828 is the
    // line's last point.
    test::ExpectNear(Vec3{0, 0, v.z * flight}, line.GetPosition(trajectory.resolution), 2e-3f);
  }
}

TEST_F(TrajectoryTest, ArcsThatCannotBeSpacedOrNeverComeDownAreHandled) {
  trajectory.resolution = 0;  // spacing the points needs one segment at least
  driver.Step(FRAME);
  // A resolution of 0 is handled as 1, which leaves just the origin and the landing.
  ASSERT_EQ(line.PositionCount(), 2);
  test::ExpectNear(line.GetPosition(1), {0, 0, 8.828f}, 2e-3f);

  trajectory.resolution = 10;
  trajectory.speed = 0;  // a flight of no length stays at the origin
  driver.Step(FRAME);
  for (int i = 0; i <= 10; ++i) EXPECT_EQ(line.GetPosition(i), (Vec3{0, 0, 0}));

  // Without a downward pull there is no landing: no arc, no dots, and the launch keeps its
  // heading.
  trajectory.speed = 10;
  physics.SetGravity({0, 0, 0});
  driver.Step(FRAME);
  EXPECT_EQ(line.PositionCount(), 0);
  // The dots made by the earlier steps are hidden here, unlike the surplus dots of a merely
  // shorter arc.
  EXPECT_EQ(ActiveDots(), 0);
  test::ExpectNear(trajectory.GetLaunchVelocity(), {0, 5, 8.660f}, 1e-3f);
}

}  // namespace
