/*
 * Checks a follower that leaves its parent and then takes the pose its target had one frame
 * earlier. The fixture hangs the follower under a turned holder, so its local and world rotations
 * differ and the tests can tell which one is kept. The remaining tests cover a target that is
 * destroyed during the follow and one that was never set.
 */
#include "game/utility/follow_last_frames.h"

#include <gtest/gtest.h>

#include "engine/frame/frame_driver.h"
#include "engine/scene/game_object.h"
#include "support/expect_near.h"

namespace {

using Verdane::Utility::FollowLastFrames;

class FollowLastFramesTest : public ::testing::Test {
 protected:
  FollowLastFramesTest() {
    engine::Scene& scene = driver.GetScene();
    target = &scene.CreateObject("Target").GetTransform();
    engine::GameObject& holder = scene.CreateObject("Holder");
    holder.GetTransform().SetPosition({0, 0, 4});
    holder.GetTransform().SetEulerAngles({0, 90, 0});
    engine::GameObject& trail = scene.CreateObject("Trail", &holder.GetTransform());
    // Under the holder at (0, 0, 4) this gives the world position (0, 1, 4), and the two quarter
    // turns add up to 180 degrees, so the trail faces -z.
    trail.GetTransform().SetLocalPosition({0, 1, 0});
    trail.GetTransform().SetLocalEulerAngles({0, 90, 0});
    follower = &trail.AddComponent<FollowLastFrames>();
    follower->target = target;
  }

  engine::FrameDriver driver;
  engine::Transform* target = nullptr;
  FollowLastFrames* follower = nullptr;
};

TEST_F(FollowLastFramesTest, TrailsOneFrameBehindTurnedByItsFormerLocalRotation) {
  engine::Transform& t = follower->GetTransform();
  driver.Step(0.02f);
  EXPECT_EQ(t.Parent(), nullptr);
  // Nothing recorded yet: it stays where it was.
  test::ExpectNear(t.Position(), {0, 1, 4});
  test::ExpectNear(t.Forward(), {0, 0, -1});
  target->SetEulerAngles({0, 45, 0});
  for (int frame = 1; frame <= 4; ++frame) {
    target->SetPosition({static_cast<float>(frame), 0, 0});
    // Uneven frame times show that the lag is counted in frames: the gap stays one unit whether a
    // frame lasts 0.01 s or 0.05 s.
    driver.Step(frame % 2 == 0 ? 0.05f : 0.01f);
    test::ExpectNear(t.Position(), {static_cast<float>(frame - 1), 0, 0});
    EXPECT_NEAR(engine::Vec3::Distance(t.Position(), target->Position()), 1.0f, 1e-5f);
  }
  // The target's 45 degrees plus the former local 90 make 135; keeping the world rotation of 180
  // would give 225.
  test::ExpectNear(t.Forward(), engine::Quat::Euler(0, 135, 0) * engine::Vec3::Forward());
}

TEST_F(FollowLastFramesTest, ATargetDestroyedMidFollowTakesTheFollowerInTheNextLateStep) {
  driver.Run(2, 0.02f);
  target->SetPosition({7, 0, 0});
  driver.Step(0.02f);
  // Taken while the follower is alive, since the raw pointer must not be used after the step that
  // removes it.
  engine::Ref<engine::GameObject> trail = follower->GetGameObject();
  driver.GetScene().DestroyImmediate(target->GetGameObject());
  driver.Step(0.02f);
  EXPECT_FALSE(trail) << "removed at the end of the frame whose late step found the target gone";
}

TEST_F(FollowLastFramesTest, WithoutATargetItSwitchesOffAndStaysUnderItsParent) {
  // Cleared before the first frame runs, so the follower never gets to detach.
  follower->target = nullptr;
  driver.Run(2, 0.02f);
  EXPECT_FALSE(follower->Enabled());
  ASSERT_NE(follower->GetTransform().Parent(), nullptr);
  test::ExpectNear(follower->GetTransform().Position(), {0, 1, 4});
}

}  // namespace
