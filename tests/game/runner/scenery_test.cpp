/*
 * Checks the moving scenery of a run: spikes, floating objects, rows of drinks and the light that
 * turns with the level, and the easing curve beside them. Apart from the curve, a test builds its
 * objects in the scene of its own frame driver, steps that driver by chosen amounts of time and
 * compares the transforms with values worked out from the time reached. Components read their
 * settings when they run, so a test sets these before the first step. The light tests share two
 * helpers, one that loads a level and one that reads the light's yaw.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/camera/camera_system.h"
#include "engine/core/portable_math.h"
#include "engine/frame/frame_driver.h"
#include "engine/platform/job_system.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/time/game_clock.h"
#include "game/runner/drink_floating_job_controller.h"
#include "game/runner/floating_object.h"
#include "game/runner/light_rotator.h"
#include "game/runner/math_utility.h"
#include "game/runner/spikes.h"

namespace {

// The quarter point tells the curve apart from its simpler relative: 6t^5 - 15t^4 + 10t^3 gives
// 0.1035 at 0.25, where 3t^2 - 2t^3 would give 0.1563. Past the end it keeps growing, to 3.375 at
// 1.5, so callers must keep t in range themselves.
TEST(MathUtilityTest, SmootherStepEasesBetweenZeroAndOne) {
  EXPECT_FLOAT_EQ(MathUtility::SmootherStep(0.0f), 0.0f);
  EXPECT_FLOAT_EQ(MathUtility::SmootherStep(1.0f), 1.0f);
  EXPECT_FLOAT_EQ(MathUtility::SmootherStep(0.5f), 0.5f);
  EXPECT_NEAR(MathUtility::SmootherStep(0.25f), 0.1035f, 1e-4f);
  EXPECT_GT(MathUtility::SmootherStep(1.5f), 1.0f) << "it does not clamp";
}

TEST(SpikesTest, ACycleHoldsUpEasesDownHoldsDownAndHalfAPhaseApartIsOpposite) {
  engine::FrameDriver driver;
  auto& a = driver.GetScene().CreateObject("a").AddComponent<Spikes>();
  auto& b = driver.GetScene().CreateObject("b").AddComponent<Spikes>();
  b.startPosition = 1.0f;
  // speed 1.5: v = 1.5 t; up while v < 0.5 (t < 1/3), down from v = 1.5 (t = 1).
  struct Sample {
    // The times give v = 0.375, 1 and 1.875 for a: held up, halfway through the ease, and held
    // down. As b runs half a phase on, it shows the same heights in reverse order, and both meet
    // at -0.205, half of the full drop of 0.41.
    float t, aY, bY;
  } samples[] = {{0.25f, 0.0f, -0.41f}, {2.0f / 3.0f, -0.205f, -0.205f}, {1.25f, -0.41f, 0.0f}};
  float now = 0.0f;
  for (const Sample& s : samples) {
    // Step takes the time passed, not the time to reach, so each sample is stepped to by its
    // distance from the last.
    driver.Step(s.t - now);
    now = s.t;
    EXPECT_NEAR(a.GetTransform().LocalPosition().y, s.aY, 1e-4f) << "t=" << s.t;
    EXPECT_NEAR(b.GetTransform().LocalPosition().y, s.bY, 1e-4f) << "t=" << s.t;
  }
}

TEST(FloatingObjectTest, MovesOnlyWhileSeenAndResumesFromTheSharedClock) {
  engine::FrameDriver driver;
  driver.AddModule<engine::CameraSystem>();
  driver.AddModule<engine::RenderSystem>();
  engine::Scene& scene = driver.GetScene();
  engine::GameObject& cam = scene.CreateObject("cam");
  cam.SetTag("MainCamera");
  cam.AddComponent<engine::Camera>();
  engine::GameObject& bob = scene.CreateObject("bob");
  bob.GetTransform().SetLocalPosition({0, 2, 10});
  // Kept inactive while it is put together, so that the frequency is set before the component
  // first becomes active.
  bob.SetActive(false);
  bob.AddComponent<engine::MeshRenderer>();
  auto& floating = bob.AddComponent<FloatingObject>();
  floating.frequency = 0.25f;
  bob.SetActive(true);
  // The component switches itself off until its renderer is seen.
  EXPECT_FALSE(floating.Enabled());
  driver.Step(0.5f);  // seen from the end of this frame on
  // The first frame counts in t although nothing moved in it: a timer started at first sight would
  // stand at 0.5 s and give 2.707 instead of 3.
  driver.Step(0.5f);  // t = 1: sin(2π · 0.25 · 1) = 1
  EXPECT_NEAR(bob.GetTransform().LocalPosition().y, 3.0f, 1e-4f);
  bob.GetTransform().SetLocalPosition({0, 2, -10});  // behind the camera
  driver.Step(0.5f);
  driver.Step(0.5f);
  // Visibility changes at the end of a frame, so the first step behind the camera may still move
  // the object. The height to compare with is therefore read after a second one.
  float offScreen = bob.GetTransform().LocalPosition().y;
  driver.Step(0.5f);
  EXPECT_EQ(bob.GetTransform().LocalPosition().y, offScreen) << "does not move while unseen";
  EXPECT_FALSE(floating.Enabled());
}

TEST(DrinkFloatingJobControllerTest, FloatsEveryDrinkInPhaseWithOneJob) {
  // The same heights must come out with no worker threads and with two.
  for (int workers : {0, 2}) {
    engine::FrameDriver driver;
    driver.AddModule<engine::JobSystem>(workers);
    engine::Scene& scene = driver.GetScene();
    engine::GameObject& row = scene.CreateObject("row");
    // The row is activated after all its slots are filled, and the count is checked straight after
    // that, before any frame.
    row.SetActive(false);
    auto& controller = row.AddComponent<DrinkFloatingJobController>();
    std::vector<engine::Transform*> drinks;
    for (int i = 0; i < 600; ++i) {
      engine::GameObject& slot = scene.CreateObject("slot", &row.GetTransform());
      engine::GameObject& drink = scene.CreateObject("drink", &slot.GetTransform());
      drink.GetTransform().SetLocalPosition({static_cast<float>(i), 0, 1});
      drinks.push_back(&drink.GetTransform());
    }
    row.SetActive(true);
    EXPECT_EQ(controller.DrinkCount(), 600);
    drinks[5]->GetGameObject().SetActive(false);  // a collected drink still moves
    driver.Step(0.5f);                            // t · 2π · 0.5 = π/2 at 0.5 s: the top
    for (engine::Transform* d : drinks) {
      // The height is centre plus amplitude, 0.3 + 0.04, and at 1.5 s centre minus amplitude,
      // 0.26. The job may change y alone: x still holds the drink's index and z its 1.
      ASSERT_NEAR(d->LocalPosition().y, 0.34f, 1e-5f);
      ASSERT_EQ(d->LocalPosition().z, 1.0f);
    }
    EXPECT_EQ(drinks[7]->LocalPosition().x, 7.0f);
    driver.Step(1.0f);  // 1.5 s: the bottom
    EXPECT_NEAR(drinks[0]->LocalPosition().y, 0.26f, 1e-5f);
  }
}

// Rows with settings of their own float by their own settings, frame after frame, as each
// worked out alone would.
TEST(DrinkFloatingJobControllerTest, RowsOfOtherSettingsFloatByTheirOwn) {
  engine::FrameDriver driver;
  engine::Scene& scene = driver.GetScene();
  struct Row {
    float amplitude, frequency, yCenter;
    engine::Transform* drink = nullptr;
  };
  // The first two rows are equal, the third differs in everything and the fourth in frequency
  // alone, so rows grouped by too few settings would show up here.
  std::vector<Row> rows = {{0.04f, 0.5f, 0.3f}, {0.04f, 0.5f, 0.3f}, {0.2f, 1.5f, 1.0f}, {0.04f, 0.7f, 0.3f}};
  for (Row& r : rows) {
    engine::GameObject& row = scene.CreateObject("row");
    row.SetActive(false);
    auto& controller = row.AddComponent<DrinkFloatingJobController>();
    controller.amplitude = r.amplitude;
    controller.frequency = r.frequency;
    controller.yCenter = r.yCenter;
    engine::GameObject& slot = scene.CreateObject("slot", &row.GetTransform());
    r.drink = &scene.CreateObject("drink", &slot.GetTransform()).GetTransform();
    row.SetActive(true);
  }
  for (int frame = 0; frame < 5; ++frame) {
    driver.Step(0.13f);
    const float t = static_cast<float>(scene.Clock().TimeSinceStart()) * 2.0f * engine::PI;
    for (const Row& r : rows) {
      // Compared exactly, so the order of the float operations matters: t takes in 2π before the
      // frequency, and another order could differ in the last bit.
      ASSERT_EQ(r.drink->LocalPosition().y, r.yCenter + r.amplitude * engine::Sin(t * r.frequency))
          << "frame " << frame << ", frequency " << r.frequency;
    }
  }
}

// Loads a level into the driver's scene: a main light at `yaw` and a level with a rotator,
// started.
engine::GameObject& LoadLitLevel(engine::FrameDriver& driver, float yaw) {
  // The light is tagged and turned before the step, because the rotator looks for it when it
  // starts. The level itself has yaw 0, so after loading the light shows the captured yaw
  // unchanged.
  engine::Scene& scene = driver.GetScene();
  engine::GameObject& level = scene.CreateObject("Level");
  engine::GameObject& light = scene.CreateObject("Sun");
  light.SetTag("MainLight");
  light.GetTransform().SetEulerAngles({50, yaw, 0});
  level.AddComponent<LightRotator>();
  driver.Step(0.1f);
  return level;
}

float LightYaw(engine::FrameDriver& driver) {
  // Looked up by tag each time, since every level brings a new light and an old pointer would
  // dangle.
  return driver.GetScene().FindWithTag("MainLight")->GetTransform().EulerAngles().y;
}

TEST(LightRotatorTest, TurnsTheLightWithItsObjectFromTheYawFirstCapturedInItsScene) {
  engine::FrameDriver driver;
  engine::GameObject& first = LoadLitLevel(driver, 30);
  first.GetTransform().SetEulerAngles({0, 90, 0});
  driver.Step(0.1f);
  // The captured 30 plus the level's 90; the pitch of 50 must survive the turn.
  EXPECT_NEAR(LightYaw(driver), 120.0f, 1e-3f);
  EXPECT_NEAR(driver.GetScene().FindWithTag("MainLight")->GetTransform().EulerAngles().x, 50.0f, 1e-3f);

  // The next level loaded into the same scene: its light starts turned, and goes back to the
  // first captured yaw.
  driver.GetScene().DestroyNonPersistent();
  driver.Step(0.1f);
  LoadLitLevel(driver, 200);
  EXPECT_NEAR(LightYaw(driver), 30.0f, 1e-3f);

  // A fresh scene is a fresh run: it captures its own light, and the first keeps its yaw.
  engine::FrameDriver other;
  // A yaw kept for the whole process would give 30 here instead of 150.
  LoadLitLevel(other, 150);
  EXPECT_NEAR(LightYaw(other), 150.0f, 1e-3f);
  driver.GetScene().DestroyNonPersistent();
  driver.Step(0.1f);
  // Back in the first scene, 75 would mean that the yaw was captured anew and 150 that the other
  // scene had overwritten it.
  LoadLitLevel(driver, 75);
  EXPECT_NEAR(LightYaw(driver), 30.0f, 1e-3f);
}

TEST(LightRotatorTest, WithoutAMainLightItDisablesItself) {
  engine::FrameDriver driver;
  auto& rotator = driver.GetScene().CreateObject("Level").AddComponent<LightRotator>();
  driver.Step(0.1f);
  EXPECT_FALSE(rotator.Enabled());
}

}  // namespace
