/*
 * Checks a UI element that follows a world object: each frame the target's position plus a world
 * offset is projected to a pixel, taken from the screen's middle, converted to canvas units and
 * shifted by a screen offset. The fixture builds the camera, a canvas with scale factor 2, the
 * marker and its target. When the target or the camera is absent, the marker has to keep its last
 * place.
 */
#include "game/utility/ui_screen_from_world_target.h"

#include <gtest/gtest.h>

#include "engine/camera/camera_system.h"
#include "engine/frame/frame_driver.h"
#include "engine/scene/game_object.h"
#include "support/expect_near.h"

namespace {

using Verdane::Utility::UIScreenFromWorldTarget;

class UIScreenFromWorldTargetTest : public ::testing::Test {
 protected:
  explicit UIScreenFromWorldTargetTest(bool withCamera = true) {
    engine::Scene& scene = driver.GetScene();
    if (withCamera) {
      driver.AddModule<engine::CameraSystem>();
      engine::GameObject& cam = scene.CreateObject("Main Camera");
      cam.SetTag(engine::Camera::MAIN_CAMERA_TAG);
      camera = &cam.AddComponent<engine::Camera>();
    }
    engine::GameObject& canvasObject = scene.CreateObject("Canvas");
    canvasObject.AddComponent<engine::RectTransform>();
    canvasObject.AddComponent<engine::Canvas>().scaleFactor = 2.0f;
    engine::GameObject& marker = scene.CreateObject("Marker", &canvasObject.GetTransform());
    rect = &marker.AddComponent<engine::RectTransform>();
    pin = &marker.AddComponent<UIScreenFromWorldTarget>();
    // Only x and y can show in the anchored position; the large z would betray a mix-up.
    pin->screenOffset = {12, -30, 99};
    target = &scene.CreateObject("Target");
    pin->SetTargetObject(target);
  }

  engine::FrameDriver driver;
  engine::Camera* camera = nullptr;
  engine::RectTransform* rect = nullptr;
  UIScreenFromWorldTarget* pin = nullptr;
  engine::GameObject* target = nullptr;
};

TEST_F(UIScreenFromWorldTargetTest, AnchorsAtThePointsOffsetFromTheMiddleOfThePixelsInCanvasUnits) {
  struct Case {
    engine::Vec2 pixel;
    // Pixel (740, 960) lies 200 right of the middle (540, 960); 200 / 2 + 12 = 112. For (0, 1920),
    // -540 / 2 + 12 = -258 and 960 / 2 - 30 = 450.
    engine::Vec2 anchored;
  } cases[] = {{{540, 960}, {12, -30}}, {{740, 960}, {112, -30}}, {{0, 1920}, {-258, 450}}};
  for (const Case& c : cases) {
    engine::Vec3 onScreen = camera->ScreenToWorldPoint({c.pixel.x, c.pixel.y, 10});
    // Lowered by the world offset, so that adding the offset back lands on the chosen pixel.
    target->GetTransform().SetPosition(onScreen - engine::Vec3{0, 2, 0});
    pin->worldOffset = {0, 2, 0};
    driver.Step(0.02f);
    test::ExpectNear(rect->AnchoredPosition(), c.anchored, 1e-2f);
  }
}

TEST_F(UIScreenFromWorldTargetTest, ATargetTransformSetDirectlyIsFollowedAndAGoneOneLeavesTheLastPlace) {
  engine::GameObject& other = driver.GetScene().CreateObject("Other");
  other.GetTransform().SetPosition(camera->ScreenToWorldPoint({740, 960, 5}));
  pin->SetTargetTransform(other.GetTransform());
  driver.Step(0.02f);
  test::ExpectNear(rect->AnchoredPosition(), engine::Vec2{112, -30}, 1e-2f);
  driver.GetScene().DestroyImmediate(other);
  driver.Run(2, 0.02f);
  test::ExpectNear(rect->AnchoredPosition(), engine::Vec2{112, -30}, 1e-2f);
}

class UIScreenFromWorldTargetWithoutCameraTest : public UIScreenFromWorldTargetTest {
 protected:
  // Leaves the camera pointer null, so tests on this fixture must not use it.
  UIScreenFromWorldTargetWithoutCameraTest() : UIScreenFromWorldTargetTest(false) {}
};

TEST_F(UIScreenFromWorldTargetWithoutCameraTest, SkipsEveryFrame) {
  // A place the projection did not produce, so any write during the two frames would show.
  rect->SetAnchoredPosition({5, 6});
  driver.Run(2, 0.02f);
  test::ExpectNear(rect->AnchoredPosition(), engine::Vec2{5, 6}, 1e-2f);
}

}  // namespace
