// The main camera's Environment drawn by the GL backend: the sky from the horizon colour up
// to the zenith colour, the ground plane to the horizon, fog towards the horizon colour, and
// blob shadows darkening what they lie on.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/camera/camera.h"
#include "engine/camera/camera_system.h"
#include "engine/core/math_util.h"
#include "engine/frame/frame_driver.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/environment.h"
#include "engine/render/gl/gl_render_backend.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/scene/transform.h"
#include "engine/setup/screen_size.h"
#include "support/display_fixture.h"

namespace {

using test::Rgb;

constexpr int WIDTH = 270;
constexpr int HEIGHT = 480;

int Brightness(Rgb c) { return c.r + c.g + c.b; }

// A level camera two units over a green ground, under a sky from white at the horizon to
// blue above, without fog.
class EnvironmentTest : public test::DisplayTest {
 protected:
  void SetUp() override {
    OpenWindow(WIDTH, HEIGHT);
    if (!window) return;
    std::string error;
    std::unique_ptr<engine::GlRenderBackend> backend = engine::GlRenderBackend::Create({}, &error);
    ASSERT_TRUE(backend) << error;
    driver = std::make_unique<engine::FrameDriver>();
    driver->AddModule<engine::CameraSystem>();
    driver->AddModule<engine::RenderSystem>(std::move(backend));
    engine::ApplyScreenSize(driver->GetServices(), window->GetLetterbox());
    engine::GameObject& eye = driver->GetScene().CreateObject("Main Camera");
    eye.SetTag(engine::Camera::MAIN_CAMERA_TAG);
    eye.GetTransform().SetPosition({0, 2, -10});
    eye.AddComponent<engine::Camera>().farClipPlane = 300.0f;
    environment = &eye.AddComponent<engine::Environment>();
    environment->skyTopColor = {0, 0, 1, 1};
    environment->skyHorizonColor = {1, 1, 1, 1};
    environment->groundColor = {0, 1, 0, 1};
    environment->groundHeight = 0.0f;
    environment->fogStart = environment->fogEnd = 0.0f;
  }

  void Frame() {
    driver->Step(1.0f / 60.0f);
    ReadBack();
  }

  std::unique_ptr<engine::FrameDriver> driver;
  engine::Environment* environment = nullptr;
};

TEST_F(EnvironmentTest, TheSkyRunsUpFromTheHorizonAboveAGroundThatReachesIt) {
  if (!window) return;
  Frame();
  const Rgb nearHorizon = At(WIDTH / 2, HEIGHT / 2 + 6);
  const Rgb top = At(WIDTH / 2, HEIGHT - 3);
  const Rgb ground = At(WIDTH / 2, HEIGHT / 2 - 20);
  EXPECT_TRUE(test::Near(nearHorizon, {255, 255, 255}, 20)) << "the sky is not pale at the horizon";
  EXPECT_GT(top.b, top.r + 150) << "the sky is not blue at the top";
  EXPECT_TRUE(ground.g > ground.r + 60 && ground.g > ground.b + 60) << "no ground under the horizon";
  EXPECT_TRUE(At(10, 10).g > At(10, 10).r + 60) << "the ground does not reach the frame's corner";

  environment->drawGround = false;
  Frame();
  EXPECT_FALSE(At(WIDTH / 2, HEIGHT / 2 - 20).g > At(WIDTH / 2, HEIGHT / 2 - 20).r + 60) << "the ground is still drawn";
}

TEST_F(EnvironmentTest, FogFadesFarShapesIntoTheHorizonColour) {
  if (!window) return;
  environment->drawGround = false;
  environment->skyHorizonColor = {0, 0, 0, 1};
  engine::GameObject& box = driver->GetScene().CreateObject("box");
  box.GetTransform().SetPosition({0, 2, 50});
  box.GetTransform().SetLocalScale({20, 20, 1});
  box.AddComponent<engine::MeshRenderer>().color = {1, 0, 0, 1};
  Frame();
  const Rgb clear = At(WIDTH / 2, HEIGHT / 2);
  environment->fogStart = 10.0f;
  environment->fogEnd = 100.0f;
  Frame();
  const Rgb halfway = At(WIDTH / 2, HEIGHT / 2);
  environment->fogEnd = 40.0f;
  Frame();
  const Rgb fogged = At(WIDTH / 2, HEIGHT / 2);
  EXPECT_GT(clear.r, 100);
  // 60 units deep: 50 of the fog's 90 units in.
  EXPECT_NEAR(halfway.r, clear.r * (1.0 - 50.0 / 90.0), 8);
  EXPECT_LT(fogged.r, 8) << "past the fog's end the box is the horizon colour";
}

TEST_F(EnvironmentTest, ABlobShadowDarkensTheGroundUnderItsObjectAndFadesAsItRises) {
  if (!window) return;
  engine::GameObject& figure = driver->GetScene().CreateObject("figure");
  figure.GetTransform().SetPosition({0, 0, 0});
  auto& shadow = figure.AddComponent<engine::BlobShadow>();
  shadow.radius = 1.5f;
  shadow.opacity = 0.6f;
  shadow.fadeHeight = 4.0f;
  Frame();
  // The disc's middle, two units below the eye at ten units ahead (a 60 degree view), against
  // the ground beside it.
  const int y = static_cast<int>(HEIGHT / 2 - 0.2f / std::tan(30.0f * engine::DEG_TO_RAD) * HEIGHT / 2);
  const Rgb under = At(WIDTH / 2, y);
  const Rgb beside = At(WIDTH / 2 + 80, y);
  EXPECT_LT(Brightness(under), Brightness(beside) * 0.6f) << "no shadow under the object";
  figure.GetTransform().SetPosition({0, 4, 0});
  Frame();
  EXPECT_TRUE(test::Near(At(WIDTH / 2, y), beside, 6)) << "the shadow of an object at its fade height is still there";
}

}  // namespace
