/*
 * Steps a whole frame loop and checks which virtual camera the brain shows and how the real camera
 * gets there. Virtual cameras are placed in the scene with a priority; on a step the brain picks
 * one and writes its view to the transform and field of view of the object it sits on. A change of
 * lead starts a blend, which moves on with the steps after it. The tests therefore change
 * something, step the driver, and only then look.
 */
#include "engine/camera/camera_brain.h"

#include <gtest/gtest.h>

#include "engine/camera/camera.h"
#include "engine/camera/camera_noise.h"
#include "engine/camera/camera_system.h"
#include "engine/frame/frame_driver.h"

using engine::CameraBrain;
using engine::Vec3;
using engine::VirtualCamera;

namespace {

class CameraBrainTest : public ::testing::Test {
 protected:
  engine::FrameDriver driver;
  engine::CameraSystem& system = driver.AddModule<engine::CameraSystem>();
  engine::GameObject& cameraObject = driver.GetScene().CreateObject("camera");
  engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
  CameraBrain& brain = cameraObject.AddComponent<CameraBrain>();

  CameraBrainTest() {
    brain.defaultBlend = 1.0f;
    brain.blendEase = engine::Ease::Linear;
  }
  // The fields are set right after the component is added and before the next step, so the first
  // choice the brain makes already sees them.
  VirtualCamera& MakeVirtual(const char* name, int priority, Vec3 position, float fov = 60.0f) {
    engine::GameObject& o = driver.GetScene().CreateObject(name);
    o.GetTransform().SetPosition(position);
    VirtualCamera& v = o.AddComponent<VirtualCamera>();
    v.priority = priority;
    v.fieldOfView = fov;
    return v;
  }
  Vec3 Shown() const { return cameraObject.GetTransform().Position(); }
};

TEST_F(CameraBrainTest, ShowsTheHighestPriorityAtOnceAtFirst) {
  MakeVirtual("low", 9, {1, 0, 0});
  VirtualCamera& high = MakeVirtual("high", 10, {2, 0, 0}, 40.0f);
  driver.Step(0.25f);
  EXPECT_EQ(brain.ActiveVirtualCamera(), &high);
  EXPECT_FALSE(brain.IsBlending());
  EXPECT_EQ(Shown(), (Vec3{2, 0, 0}));
  EXPECT_FLOAT_EQ(camera.fieldOfView, 40.0f);
}

TEST_F(CameraBrainTest, BlendsToACameraThatTakesTheLeadOverTheBlendTime) {
  MakeVirtual("level", 10, {0, 0, 0});
  VirtualCamera& challenge = MakeVirtual("challenge", 9, {4, 0, 0});
  driver.Step(0.25f);
  challenge.SetPriority(11);
  driver.Step(0.25f);
  EXPECT_TRUE(brain.IsBlending());
  EXPECT_EQ(brain.ActiveVirtualCamera(), &challenge);
  // The step that finds the new leader starts the blend at zero, so the view hasn't moved yet. The
  // next ones show 1, 2 and, after two more, 4.
  EXPECT_NEAR(Shown().x, 0.0f, 1e-5f);
  driver.Step(0.25f);
  EXPECT_NEAR(Shown().x, 1.0f, 1e-5f);
  driver.Step(0.25f);
  EXPECT_NEAR(Shown().x, 2.0f, 1e-5f);
  driver.Run(2, 0.25f);
  EXPECT_FALSE(brain.IsBlending());
  EXPECT_NEAR(Shown().x, 4.0f, 1e-5f);

  challenge.SetPriority(9);  // handed back
  driver.Step(0.25f);
  EXPECT_TRUE(brain.IsBlending());
  // Four steps after the starting one make up the full second of the way back.
  driver.Run(4, 0.25f);
  EXPECT_FALSE(brain.IsBlending());
  EXPECT_NEAR(Shown().x, 0.0f, 1e-5f);
}

TEST_F(CameraBrainTest, ABlendHoldsWhileTheClockIsStoppedUnlessTheBrainIgnoresTimeScale) {
  MakeVirtual("a", 10, {0, 0, 0});
  VirtualCamera& b = MakeVirtual("b", 9, {4, 0, 0});
  driver.Step(0.25f);
  b.SetPriority(11);
  driver.Step(0.25f);
  driver.Clock().SetTimeScale(0.0f);
  // Two seconds of steps, twice the blend's length, would have finished it had it counted unscaled
  // time.
  driver.Run(8, 0.25f);
  EXPECT_TRUE(brain.IsBlending());
  brain.ignoreTimeScale = true;
  driver.Run(4, 0.25f);
  EXPECT_FALSE(brain.IsBlending());
}

TEST_F(CameraBrainTest, OnATieTheCameraThatWentLiveLastWinsAndADisabledOneDropsOut) {
  VirtualCamera& first = MakeVirtual("first", 10, {1, 0, 0});
  VirtualCamera& second = MakeVirtual("second", 10, {2, 0, 0});
  driver.Step(0.25f);
  EXPECT_EQ(brain.ActiveVirtualCamera(), &second);
  second.SetEnabled(false);
  driver.Step(0.25f);
  EXPECT_EQ(brain.ActiveVirtualCamera(), &first);
  // The view still blends away from the second camera, although that one is disabled and can no
  // longer be chosen.
  EXPECT_TRUE(brain.IsBlending());
}

TEST_F(CameraBrainTest, AZeroBlendCuts) {
  brain.defaultBlend = 0.0f;
  MakeVirtual("a", 10, {0, 0, 0});
  VirtualCamera& b = MakeVirtual("b", 9, {4, 0, 0});
  driver.Step(0.25f);
  b.SetPriority(11);
  driver.Step(0.25f);
  EXPECT_FALSE(brain.IsBlending());
  EXPECT_EQ(Shown(), (Vec3{4, 0, 0}));
}

TEST_F(CameraBrainTest, AVirtualCameraFollowsAndLooksAtItsTargets) {
  engine::Transform& runner = driver.GetScene().CreateObject("runner").GetTransform();
  runner.SetPosition({0, 0, 10});
  VirtualCamera& v = MakeVirtual("follow", 10, {});
  v.follow = runner;
  v.lookAt = runner;
  v.followOffset = {0, 3, -4};
  driver.Step(0.25f);
  // The runner at (0, 0, 10) plus the offset (0, 3, -4). From there the runner lies along (0, -3,
  // 4), which is 5 long, hence the forward of (0, -0.6, 0.8).
  EXPECT_EQ(v.GetTransform().Position(), (Vec3{0, 3, 6}));
  Vec3 forward = v.GetTransform().Forward();
  EXPECT_NEAR(forward.y, -0.6f, 1e-5f);
  EXPECT_NEAR(forward.z, 0.8f, 1e-5f);
  runner.SetPosition({2, 0, 20});
  driver.Step(0.25f);
  EXPECT_EQ(Shown(), (Vec3{2, 3, 16}));
}

TEST_F(CameraBrainTest, NoiseWobblesTheViewWithinItsAmplitudeScaledByTheGain) {
  VirtualCamera& v = MakeVirtual("noisy", 10, {0, 0, 0});
  engine::CameraNoise& noise = v.GetGameObject().AddComponent<engine::CameraNoise>();
  noise.positionAmplitude = {0.5f, 0.5f, 0.0f};
  noise.rotationAmplitude = {0, 0, 0};
  noise.amplitudeGain = 0.0f;
  driver.Step(0.1f);
  EXPECT_EQ(Shown(), (Vec3{0, 0, 0}));
  noise.amplitudeGain = 2.0f;
  float largest = 0.0f;
  for (int i = 0; i < 50; ++i) {
    driver.Step(0.05f);
    Vec3 p = Shown();
    // An amplitude of 0.5 times a gain of 2 bounds each axis at 1. The z amplitude is zero, so
    // that axis must not move.
    EXPECT_LE(std::fabs(p.x), 1.0f + 1e-5f);
    EXPECT_LE(std::fabs(p.y), 1.0f + 1e-5f);
    EXPECT_FLOAT_EQ(p.z, 0.0f);
    largest = std::max(largest, p.Length());
  }
  // Without a lower bound, noise that never moved the view would pass the loop above.
  EXPECT_GT(largest, 0.3f);
  EXPECT_EQ(v.GetTransform().Position(), (Vec3{0, 0, 0}));  // the wobble is in the view only
}

}  // namespace
