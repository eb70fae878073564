/*
 * Checks the camera's geometry: points taken to pixels and back, spheres tested against the view,
 * and the lookup of the scene's main camera. The expected numbers rest on the default view, 1080
 * by 1920 pixels with a vertical field of view of 60 degrees. Sphere tests are asked of the camera
 * directly or of a volume taken from it, and that volume is a copy, so it has to be taken again
 * after the camera changes.
 */
#include "engine/camera/camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/camera_system.h"
#include "engine/core/random.h"
#include "engine/frame/frame_driver.h"

using engine::Camera;
using engine::Vec3;

namespace {

class CameraTest : public ::testing::Test {
 protected:
  engine::FrameDriver driver;
  engine::CameraSystem& cameras = driver.AddModule<engine::CameraSystem>();
  engine::GameObject& object = driver.GetScene().CreateObject("camera");
  Camera& camera = object.AddComponent<Camera>();
  // Half the vertical field of view: at depth d the view reaches d × tan30 up and down, and that
  // times the aspect to each side.
  const float tan30 = std::tan(30.0f * engine::DEG_TO_RAD);
};

TEST_F(CameraTest, ProjectsTheCentreAndTheEdgesOfItsViewToPixels) {
  Vec3 centre = camera.WorldToScreenPoint({0, 0, 10});
  EXPECT_FLOAT_EQ(centre.x, 540.0f);
  EXPECT_FLOAT_EQ(centre.y, 960.0f);
  EXPECT_FLOAT_EQ(centre.z, 10.0f);
  // At depth 10 the top edge is at about 5.77 and the right edge at 5.77 × 0.5625, about 3.25.
  // Pixel y grows upwards, so the top is 1920.
  Vec3 topRight = camera.WorldToScreenPoint({10 * tan30 * camera.Aspect(), 10 * tan30, 10});
  EXPECT_NEAR(topRight.x, 1080.0f, 1e-2f);
  EXPECT_NEAR(topRight.y, 1920.0f, 1e-2f);
  // The z of a screen point is its depth in front of the camera, and it has to survive the round
  // trip along with the pixel.
  Vec3 back = camera.ScreenToWorldPoint({270, 480, 4});
  Vec3 again = camera.WorldToScreenPoint(back);
  EXPECT_NEAR(again.x, 270.0f, 1e-2f);
  EXPECT_NEAR(again.y, 480.0f, 1e-2f);
  EXPECT_NEAR(again.z, 4.0f, 1e-4f);
}

TEST_F(CameraTest, FollowsItsTransformsPlacement) {
  object.GetTransform().SetPosition({5, 0, 0});
  object.GetTransform().SetEulerAngles({0, 90, 0});  // looking along +x
  // Ten units ahead of the camera along its turned forward, so it lands in the centre at depth 10.
  Vec3 p = camera.WorldToScreenPoint({15, 0, 0});
  EXPECT_NEAR(p.x, 540.0f, 1e-2f);
  EXPECT_NEAR(p.y, 960.0f, 1e-2f);
  EXPECT_NEAR(p.z, 10.0f, 1e-4f);
}

// Seen: some of the sphere is in the view; held: all of it, so what it bounds is seen too.
TEST_F(CameraTest, SeesWhatIsInsideItsViewAndNotWhatIsBehindOrBeside) {
  struct Case {
    Vec3 centre;
    float radius;
    bool seen;
    bool held;
  };
  const float edgeX = 10 * tan30 * camera.Aspect();
  // The side planes slant, so an offset along x counts for about 0.95 of itself as distance. At
  // edgeX + 0.3 the centre is outside by less than the radius: seen, not held. At edgeX - 1.0 it
  // is inside by 0.95, more than the radius: held. The sphere at depth 0.1 reaches behind the
  // camera, and the one at 999.8 crosses the far plane.
  const Case cases[] = {
      {{0, 0, 10}, 0.5f, true, true},           {{0, 0, -10}, 0.5f, false, false},
      {{0, 0, 2000}, 0.5f, false, false},       {{edgeX + 2, 0, 10}, 0.5f, false, false},
      {{edgeX + 0.3f, 0, 10}, 0.5f, true, false}, {{edgeX - 0.3f, 0, 10}, 0.5f, true, false},
      {{edgeX - 1.0f, 0, 10}, 0.5f, true, true}, {{0, 10 * tan30 + 3, 10}, 1.0f, false, false},
      {{0, 0, 0.1f}, 0.5f, true, false},        {{0, 0, 999.8f}, 0.5f, true, false},
  };
  const engine::ViewVolume volume = camera.Volume();
  for (const Case& c : cases) {
    EXPECT_EQ(camera.SeesSphere(c.centre, c.radius), c.seen) << c.centre.x << " " << c.centre.y << " " << c.centre.z;
    EXPECT_EQ(volume.HoldsSphere(c.centre, c.radius), c.held) << c.centre.x << " " << c.centre.y << " " << c.centre.z;
  }
  // The volume above was taken from the perspective view, so the calls below ask the camera for a
  // new one. The rows put the top edge at about 5: 4.8 + 0.1 is held, 4.95 + 0.1 is not.
  camera.orthographic = true;
  EXPECT_TRUE(camera.SeesSphere({2, 4.9f, 10}, 0.1f));
  EXPECT_FALSE(camera.SeesSphere({0, 5.5f, 10}, 0.1f));
  EXPECT_TRUE(camera.Volume().HoldsSphere({2, 4.8f, 10}, 0.1f));
  EXPECT_FALSE(camera.Volume().HoldsSphere({2, 4.95f, 10}, 0.1f));
}

// Stand gives SeesSphere's and HoldsSphere's answers, and its slacks are honest: a sphere
// moved by less than one keeps its answers, whichever way it moves (the render step keeps a
// renderer's answer on that), for perspective and orthographic views.
TEST_F(CameraTest, StandingAnswersAsTheTestsDoAndHoldsWithinItsSlack) {
  // A fixed seed repeats the same spheres on each run, so the index in a failure message leads
  // back to the same case.
  engine::Random random(3);
  object.GetTransform().SetPositionAndRotation({1, 2, -3}, engine::Quat::Euler({10, 20, 0}));
  camera.farClipPlane = 60.0f;
  for (bool orthographic : {false, true}) {
    camera.orthographic = orthographic;
    const engine::ViewVolume view = camera.Volume();
    int kept = 0;
    for (int i = 0; i < 4000; ++i) {
      Vec3 centre{random.Range(-40.0f, 40.0f), random.Range(-30.0f, 30.0f), random.Range(-10.0f, 70.0f)};
      float radius = random.Range(0.0f, 4.0f);
      const engine::ViewVolume::Standing s = view.Stand(centre, radius);
      ASSERT_EQ(s.seen, view.SeesSphere(centre, radius)) << i;
      ASSERT_EQ(s.held, view.HoldsSphere(centre, radius)) << i;
      // One slack covers both answers and the other only whether the sphere is seen, so the first
      // can't be the larger. Leaving out the held test must not change the second.
      ASSERT_LE(s.slack, s.seenSlack);
      ASSERT_EQ(view.Stand(centre, radius, /*withHeld=*/false).seenSlack, s.seenSlack);
      Vec3 away{random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
      // A direction this short is skipped, as the step below divides by its length.
      if (away.Length() < 0.1f) continue;
      const Vec3 moved = centre + away * (0.99f * s.slack / away.Length());
      ASSERT_EQ(view.SeesSphere(moved, radius), s.seen) << i;
      ASSERT_EQ(view.HoldsSphere(moved, radius), s.held) << i;
      kept += s.slack > 0.5f ? 1 : 0;
    }
    // A slack of zero for each sphere would pass the checks in the loop and be of no use, so a
    // good share must be well above it.
    EXPECT_GT(kept, 1000) << "slacks are not all near nothing";
  }
}

TEST_F(CameraTest, TheMainCameraIsTheLiveOneTaggedMainCamera) {
  EXPECT_EQ(Camera::Main(driver.GetScene()), nullptr);
  object.SetTag(Camera::MAIN_CAMERA_TAG);
  EXPECT_EQ(Camera::Main(driver.GetScene()), &camera);
  camera.SetEnabled(false);
  EXPECT_EQ(Camera::Main(driver.GetScene()), nullptr);
  camera.SetEnabled(true);
  object.SetActive(false);
  EXPECT_EQ(Camera::Main(driver.GetScene()), nullptr);
}

TEST(CameraModule, CamerasMadeBeforeTheModuleJoinedAreKnown) {
  engine::FrameDriver driver;
  engine::GameObject& object = driver.GetScene().CreateObject("camera");
  object.SetTag(Camera::MAIN_CAMERA_TAG);
  Camera& camera = object.AddComponent<Camera>();
  // The camera component already exists here, so the module has to pick up what is in the scene
  // when it joins and not only what is added later.
  driver.AddModule<engine::CameraSystem>();
  EXPECT_EQ(Camera::Main(driver.GetScene()), &camera);
}

}  // namespace
