/*
 * Checks that a fitter component narrows or widens the main camera's vertical field of view so the
 * horizontal extent stays constant across aspect ratios. A camera without the main tag must keep
 * its angle. The screen size and tag are set before the fitter is added, because the first test
 * reads the result without stepping a frame.
 */
#include "game/utility/camera_auto_fov.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/camera.h"
#include "engine/camera/camera_system.h"
#include "engine/core/math_util.h"
#include "engine/frame/frame_driver.h"
#include "engine/scene/game_object.h"

namespace {

using Verdane::Utility::CameraAutoFOV;

float HorizontalFov(const engine::Camera& camera) {
  return 2.0f * std::atan(std::tan(camera.fieldOfView * 0.5f * engine::DEG_TO_RAD) * camera.Aspect()) *
         engine::RAD_TO_DEG;
}

TEST(CameraAutoFOVTest, KeepsTheReferenceHorizontalExtentOnEveryScreen) {
  struct Case {
    int width, height;
    float vertical;
  } cases[] = {{1080, 1920, 60.0f}, {1440, 1920, 46.83f}, {1920, 1080, 20.70f}};
  for (const Case& c : cases) {
    engine::FrameDriver driver;
    driver.AddModule<engine::CameraSystem>();
    engine::GameObject& cam = driver.GetScene().CreateObject("Main Camera");
    cam.SetTag(engine::Camera::MAIN_CAMERA_TAG);
    auto& camera = cam.AddComponent<engine::Camera>();
    camera.pixelWidth = c.width;
    camera.pixelHeight = c.height;
    driver.GetScene().CreateObject("Fitter").AddComponent<CameraAutoFOV>();
    EXPECT_NEAR(camera.fieldOfView, c.vertical, 0.01f) << c.width << " x " << c.height;
    EXPECT_NEAR(HorizontalFov(camera), 35.98f, 0.01f);
  }
}

TEST(CameraAutoFOVTest, ASceneWithoutAMainCameraIsLeftAlone) {
  engine::FrameDriver driver;
  driver.AddModule<engine::CameraSystem>();
  auto& camera = driver.GetScene().CreateObject("Untagged").AddComponent<engine::Camera>();
  driver.GetScene().CreateObject("Fitter").AddComponent<CameraAutoFOV>();
  driver.Step(0.02f);
  EXPECT_EQ(camera.fieldOfView, 60.0f);
}

}  // namespace
