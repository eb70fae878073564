/*
 * Applies a letterbox to the interface and the cameras and checks that both take the size of the
 * game area, not of the window, so that they agree on where a point lies on screen.
 */
#include "engine/setup/screen_size.h"

#include <gtest/gtest.h>

#include "engine/camera/camera.h"
#include "engine/camera/camera_system.h"
#include "engine/frame/frame_driver.h"
#include "engine/render/render_system.h"
#include "engine/ui/interface_system.h"

namespace {

TEST(ScreenSizeTest, TheInterfaceAndEveryCameraTakeTheGameAreaIncludingCamerasMadeLater) {
  engine::FrameDriver driver;
  driver.AddModule<engine::CameraSystem>();
  driver.AddModule<engine::RenderSystem>();
  auto& ui = driver.AddModule<engine::InterfaceSystem>();
  auto& before = driver.GetScene().CreateObject("before").AddComponent<engine::Camera>();

  engine::ApplyScreenSize(driver.GetServices(), engine::Letterbox::Fit(1280, 960));
  // At 960 high the game area is 960 * 9 / 16 = 540 wide; the rest of the 1280 goes to the side
  // bars.
  EXPECT_EQ(ui.ScreenSize(), engine::Vec2(540, 960));
  EXPECT_EQ(before.pixelWidth, 540);
  EXPECT_EQ(before.pixelHeight, 960);
  auto& after = driver.GetScene().CreateObject("after").AddComponent<engine::Camera>();
  // No second ApplyScreenSize was called, so the size must have been remembered for new cameras.
  EXPECT_EQ(after.pixelWidth, 540);
  EXPECT_EQ(after.pixelHeight, 960);
  // The projection to pixels agrees with the interface's screen: the view's centre is the
  // screen's centre.
  engine::Vec3 centre = after.WorldToScreenPoint({0, 0, 10});
  EXPECT_FLOAT_EQ(centre.x, ui.ScreenSize().x * 0.5f);
  EXPECT_FLOAT_EQ(centre.y, ui.ScreenSize().y * 0.5f);
}

TEST(ScreenSizeTest, MissingModulesAreSkipped) {
  engine::FrameDriver driver;
  // No module was added, so passing means that neither this call nor the frame after it needs one.
  engine::ApplyScreenSize(driver.GetServices(), engine::Letterbox::Fit(540, 960));
  driver.Step(0.1f);
}

}  // namespace
