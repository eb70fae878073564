/*
 * Checks a component that turns its object towards a target given either inline or through a
 * shared variable, then applies a post rotation. Each test places the two objects, steps the
 * driver and compares the forward axis. Without a usable target or direction the component leaves
 * its object untouched, which the later tests check over several frames.
 */
#include "game/utility/look_at_target_object.h"

#include <gtest/gtest.h>

#include "engine/frame/frame_driver.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "game/shared/shared_variable.h"
#include "support/expect_near.h"

namespace {

using Verdane::Utility::LookAtTargetObject;

TEST(LookAtTargetObjectTest, TurnsToAnInlineTargetThenByThePostRotation) {
  engine::FrameDriver driver;
  engine::Scene& scene = driver.GetScene();
  engine::GameObject& target = scene.CreateObject("Target");
  target.GetTransform().SetPosition({0, 0, -5});
  auto& looker = scene.CreateObject("Looker").AddComponent<LookAtTargetObject>();
  looker.target.SetInline(&target);
  driver.Step(0.02f);
  test::ExpectNear(looker.GetTransform().Forward(), {0, 0, -1});
  looker.postRotation = {0, 90, 0};
  target.GetTransform().SetPosition({5, 0, 0});
  driver.Step(0.02f);
  // Facing +x, a quarter turn about the object's own up points it along -z.
  test::ExpectNear(looker.GetTransform().Forward(), {0, 0, -1});
}

TEST(LookAtTargetObjectTest, WaitsForAVariableToHoldAnObjectAndHoldsStillOnceItIsDestroyed) {
  engine::FrameDriver driver;
  engine::Scene& scene = driver.GetScene();
  SharedVariable<engine::GameObject> focus;
  auto& looker = scene.CreateObject("Looker").AddComponent<LookAtTargetObject>();
  // The variable exists but holds nothing yet, so the component has to read it again each frame
  // rather than once at the start.
  looker.target.SetVariable(&focus);
  looker.worldUp = engine::Vec3::Zero();
  looker.GetTransform().SetEulerAngles({0, 10, 0});
  driver.Run(2, 0.02f);
  test::ExpectNear(looker.GetTransform().Forward(), engine::Quat::Euler(0, 10, 0) * engine::Vec3::Forward());
  // The zero hint is replaced by the world's up as part of turning, so finding it still zero shows
  // that the frame stopped before that point.
  EXPECT_EQ(looker.worldUp, engine::Vec3::Zero()) << "nothing happens while there is no target";

  engine::GameObject& target = scene.CreateObject("Target");
  target.GetTransform().SetPosition({-3, 0, 0});
  focus.SetValue(&target);
  driver.Step(0.02f);
  test::ExpectNear(looker.GetTransform().Forward(), {-1, 0, 0});
  EXPECT_EQ(looker.worldUp, engine::Vec3::Up());

  // The variable is not cleared, so the component itself must notice that the object it names is
  // gone. It then keeps its last facing, along -x.
  scene.DestroyImmediate(target);
  driver.Run(2, 0.02f);
  test::ExpectNear(looker.GetTransform().Forward(), {-1, 0, 0});
}

// Both objects stay at the default position, so the direction between them is zero. Applying the
// post rotation anyway would add 45 degrees in each of three frames, ending at 155 instead of 20.
TEST(LookAtTargetObjectTest, ATargetOnItsOwnPositionLeavesTheRotationWithoutStackingThePostRotation) {
  engine::FrameDriver driver;
  engine::Scene& scene = driver.GetScene();
  engine::GameObject& target = scene.CreateObject("Target");
  auto& looker = scene.CreateObject("Looker").AddComponent<LookAtTargetObject>();
  looker.target.SetInline(&target);
  looker.postRotation = {0, 45, 0};
  looker.GetTransform().SetEulerAngles({0, 20, 0});
  driver.Run(3, 0.02f);
  test::ExpectNear(looker.GetTransform().Forward(), engine::Quat::Euler(0, 20, 0) * engine::Vec3::Forward());
}

}  // namespace
