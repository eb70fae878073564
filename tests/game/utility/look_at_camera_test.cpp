/*
 * Checks a component that turns its object towards the main camera each frame, with an up hint, an
 * optional start rotation and an additional rotation. The fixture provides a tagged camera, and
 * AddLooker places objects that face it; a test moves the camera, steps a frame and compares axes.
 * The result is the look rotation, then the start rotation if kept, then the additional one. With
 * no camera, or no direction to it, the rotation stays as it was.
 */
#include "game/utility/look_at_camera.h"

#include <gtest/gtest.h>

#include "engine/camera/camera.h"
#include "engine/camera/camera_system.h"
#include "engine/frame/frame_driver.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "support/expect_near.h"

namespace {

using Verdane::Utility::LookAtCamera;

class LookAtCameraTest : public ::testing::Test {
 protected:
  LookAtCameraTest() {
    driver.AddModule<engine::CameraSystem>();
    engine::GameObject& cam = driver.GetScene().CreateObject("Main Camera");
    cam.SetTag(engine::Camera::MAIN_CAMERA_TAG);
    cam.AddComponent<engine::Camera>();
    camera = &cam.GetTransform();
  }
  LookAtCamera& AddLooker(engine::Vec3 position, engine::Vec3 euler = {}) {
    engine::GameObject& o = driver.GetScene().CreateObject("Label");
    o.GetTransform().SetPosition(position);
    o.GetTransform().SetEulerAngles(euler);
    // The component comes last, so the object already has its start rotation when the component is
    // created.
    return o.AddComponent<LookAtCamera>();
  }

  engine::FrameDriver driver;
  engine::Transform* camera = nullptr;
};

TEST_F(LookAtCameraTest, FacesTheCameraWhereverItMoves) {
  LookAtCamera& looker = AddLooker({1, 0, 0});
  for (engine::Vec3 cameraAt : {engine::Vec3{1, 0, 10}, engine::Vec3{-9, 0, 0}, engine::Vec3{1, 5, 5}}) {
    camera->SetPosition(cameraAt);
    driver.Step(0.02f);
    test::ExpectNear(looker.GetTransform().Forward(), (cameraAt - engine::Vec3{1, 0, 0}).Normalized());
  }
  // The up hint keeps the object upright.
  test::ExpectNear(looker.GetTransform().Right(), {1, 0, 0});
}

TEST_F(LookAtCameraTest, AZeroUpHintReadsAsTheWorldsUpAndIsStoredBack) {
  // Off every axis, so a different up hint would also change the up axis compared below.
  camera->SetPosition({3, 4, 10});
  LookAtCamera& zeroUp = AddLooker({});
  zeroUp.worldUp = engine::Vec3::Zero();
  LookAtCamera& plain = AddLooker({});
  driver.Step(0.02f);
  EXPECT_EQ(zeroUp.worldUp, engine::Vec3::Up());
  test::ExpectNear(zeroUp.GetTransform().Forward(), plain.GetTransform().Forward());
  test::ExpectNear(zeroUp.GetTransform().Up(), plain.GetTransform().Up());
}

TEST_F(LookAtCameraTest, KeepingAHalfTurnStartRotationTurnsItsBackToTheCameraEveryFrame) {
  LookAtCamera& looker = AddLooker({}, {0, 180, 0});
  // Set after the component was added but before its first frame, which is early enough for the
  // start rotation to count.
  looker.KeepOriginalRotation = true;
  // The third position exposes stacking: if last frame's 270 degrees were taken as the start
  // rotation, the look of 180 would end at 450, facing +x instead of +z.
  for (engine::Vec3 cameraAt : {engine::Vec3{0, 0, 10}, engine::Vec3{10, 0, 0}, engine::Vec3{0, 0, -10}}) {
    camera->SetPosition(cameraAt);
    driver.Step(0.02f);
    test::ExpectNear(looker.GetTransform().Forward(), -cameraAt.Normalized());
  }
}

TEST_F(LookAtCameraTest, TheAdditionalRotationTurnsLastInTheObjectsOwnFrame) {
  camera->SetPosition({0, 0, 10});
  LookAtCamera& looker = AddLooker({});
  looker.additionalRotation = {0, 90, 0};
  driver.Step(0.02f);
  // The camera straight ahead gives no turn; the quarter turn about the object's own up then
  // brings its forward axis onto the look's right.
  test::ExpectNear(looker.GetTransform().Forward(), {1, 0, 0});
}

TEST_F(LookAtCameraTest, AnObjectOnTheCamerasPositionKeepsItsRotationInsteadOfSpinning) {
  camera->SetPosition({2, 0, 0});
  // Object and camera share a position, so there is no direction to look along. Adding the extra
  // quarter turn to the current rotation in each of the three frames would end at 300 degrees
  // instead of 30.
  LookAtCamera& looker = AddLooker({2, 0, 0}, {0, 30, 0});
  looker.additionalRotation = {0, 90, 0};
  looker.KeepOriginalRotation = true;
  driver.Run(3, 0.02f);
  test::ExpectNear(looker.GetTransform().Forward(), engine::Quat::Euler(0, 30, 0) * engine::Vec3::Forward());
  camera->SetPosition({2, 0, 10});
  driver.Step(0.02f);
  // Straight ahead again: no look turn, then the start rotation and the quarter turn.
  test::ExpectNear(looker.GetTransform().Forward(), engine::Quat::Euler(0, 120, 0) * engine::Vec3::Forward());
}

TEST(LookAtCameraWithoutCameraTest, LeavesTheRotationAlone) {
  engine::FrameDriver driver;
  engine::GameObject& o = driver.GetScene().CreateObject("Label");
  o.GetTransform().SetEulerAngles({0, 45, 0});
  o.AddComponent<LookAtCamera>();
  driver.Run(2, 0.02f);
  test::ExpectNear(o.GetTransform().Forward(), engine::Quat::Euler(0, 45, 0) * engine::Vec3::Forward());
}

}  // namespace
