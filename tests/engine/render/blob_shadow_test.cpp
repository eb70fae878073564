#include "engine/render/blob_shadow.h"

#include <gtest/gtest.h>

#include "engine/camera/camera_system.h"
#include "engine/frame/frame_driver.h"
#include "engine/render/render_system.h"
#include "engine/scene/transform.h"
#include "support/expect_near.h"

using engine::Vec3;

namespace {

// The disc lies just over the floor under the object whatever its height, shrinks to half and
// fades out as the object climbs to fadeHeight, and is gone below the floor; an object
// standing on the floor casts the whole disc.
TEST(BlobShadowTest, TheDiscLiesUnderTheObjectAndShrinksAndFadesAsItRises) {
  struct Case {
    float height;  // of the object above the ground
    float radius;
    float opacity;
  };
  const Case cases[] = {{0.0f, 0.5f, 0.4f}, {2.0f, 0.4375f, 0.3f}, {4.0f, 0.375f, 0.2f},
                        {8.0f, 0.25f, 0.0f}, {20.0f, 0.25f, 0.0f}, {-1.0f, 0.0f, 0.0f}};
  const float lifted = 1.0f + engine::BlobShadow::LIFT;
  engine::FrameDriver driver;
  engine::GameObject& object = driver.GetScene().CreateObject("runner");
  auto& shadow = object.AddComponent<engine::BlobShadow>();
  shadow.radius = 0.5f;
  shadow.opacity = 0.4f;
  shadow.groundHeight = 1.0f;
  shadow.fadeHeight = 8.0f;
  for (const Case& c : cases) {
    object.GetTransform().SetPosition({3.0f, 1.0f + c.height, -2.0f});
    SCOPED_TRACE(testing::Message() << "height " << c.height);
    const engine::BlobShadow::Disc disc = shadow.Current();
    test::ExpectNear(disc.center, Vec3(3.0f, lifted, -2.0f));
    EXPECT_NEAR(disc.radius, c.radius, 1e-5f);
    EXPECT_NEAR(disc.opacity, c.opacity, 1e-5f);
  }
}

// Culled where the disc is, not where the object is: a figure high above the view's top
// still shows its shadow on the ground the camera sees.
TEST(BlobShadowTest, ItIsSeenWhereItsDiscLies) {
  engine::FrameDriver driver;
  driver.AddModule<engine::CameraSystem>();
  driver.AddModule<engine::RenderSystem>();
  engine::GameObject& eye = driver.GetScene().CreateObject("camera");
  eye.GetTransform().SetPosition({0.0f, 2.0f, -6.0f});
  eye.GetTransform().SetEulerAngles({20.0f, 0.0f, 0.0f});
  auto& camera = eye.AddComponent<engine::Camera>();
  camera.fieldOfView = 40.0f;
  engine::GameObject& object = driver.GetScene().CreateObject("flyer");
  object.GetTransform().SetPosition({0.0f, 60.0f, 0.0f});
  auto& shadow = object.AddComponent<engine::BlobShadow>();
  shadow.fadeHeight = 100.0f;
  driver.Step(0.02f);
  EXPECT_FALSE(camera.SeesSphere(object.GetTransform().Position(), 0.5f));
  EXPECT_TRUE(shadow.IsVisible());
  test::ExpectNear(shadow.WorldBounds().center, Vec3(0.0f, engine::BlobShadow::LIFT, 0.0f));
}

}  // namespace
