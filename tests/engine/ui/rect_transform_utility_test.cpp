/*
 * Checks the conversion of a screen point into a rectangle's own units, measured from its pivot.
 * On a screen canvas no camera is passed and the point is divided by the canvas scale; on a world
 * canvas it is cast through the camera onto the rectangle's plane. The result comes back through
 * the last argument, and the return value tells whether there was one.
 */
#include "engine/ui/rect_transform_utility.h"

#include <gtest/gtest.h>

#include "engine/camera/camera.h"
#include "ui_fixture.h"

using engine::Vec2;

namespace {

class ScreenPointToLocalPointTest : public ::testing::Test, protected test::InterfaceFixture {};

TEST_F(ScreenPointToLocalPointTest, OnAScreenCanvasThePointIsInCanvasUnitsFromThePivot) {
  canvas.scaleFactor = 2.0f;
  auto& rect = AddRect("marker", {10, 20}, {100, 50});  // pivot at canvas (280, 500)
  struct Case {
    Vec2 screen;
    // For example (760, 1000) is (380, 500) in canvas units, which is (100, 0) from the pivot at
    // (280, 500).
    Vec2 local;
  } cases[] = {{{560, 1000}, {0, 0}}, {{760, 1000}, {100, 0}}, {{0, 0}, {-280, -500}}};
  for (const Case& c : cases) {
    // The starting value matches none of the expected points, so a call that wrote nothing would
    // fail.
    Vec2 local{-1, -1};
    EXPECT_TRUE(engine::ScreenPointToLocalPointInRectangle(rect, c.screen, nullptr, local));
    EXPECT_EQ(local, c.local);
  }
  rect.pivot = {0, 0};  // the rectangle now starts at its pivot: its far corner is (100, 50) away
  Vec2 local;
  engine::ScreenPointToLocalPointInRectangle(rect, {760, 1100}, nullptr, local);
  EXPECT_EQ(local, (Vec2{100, 50}));
}

TEST_F(ScreenPointToLocalPointTest, OnAWorldCanvasThePointIsCastFromTheCameraOntoTheRectanglesPlane) {
  engine::GameObject& eye = driver.GetScene().CreateObject("Eye");
  auto& camera = eye.AddComponent<engine::Camera>();
  camera.pixelWidth = 1000;
  camera.pixelHeight = 1000;
  camera.fieldOfView = 90.0f;  // at distance 10 the view is 20 units high
  canvas.renderMode = engine::RenderMode::WorldSpace;
  canvasObject.GetTransform().SetPosition({0, 0, 10});
  canvasObject.GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});

  Vec2 local;
  ASSERT_TRUE(engine::ScreenPointToLocalPointInRectangle(canvasRect, {500, 500}, &camera, local));
  EXPECT_NEAR(local.x, 0.0f, 1e-4f);
  EXPECT_NEAR(local.y, 0.0f, 1e-4f);
  // The view is 20 units across 1000 pixels, so 250 pixels right of the centre is 5 units.
  ASSERT_TRUE(engine::ScreenPointToLocalPointInRectangle(canvasRect, {750, 500}, &camera, local));
  EXPECT_NEAR(local.x, 10.0f, 1e-3f);  // 5 units right, at half scale
  EXPECT_NEAR(local.y, 0.0f, 1e-4f);

  Vec2 untouched{7, 7};
  // A world canvas without a camera gives no point, and a failed call must leave the output as it
  // was.
  EXPECT_FALSE(engine::ScreenPointToLocalPointInRectangle(canvasRect, {500, 500}, nullptr, untouched));
  canvasObject.GetTransform().SetPosition({0, 0, -10});  // behind the camera
  EXPECT_FALSE(engine::ScreenPointToLocalPointInRectangle(canvasRect, {500, 500}, &camera, untouched));
  EXPECT_EQ(untouched, (Vec2{7, 7}));
}

}  // namespace
