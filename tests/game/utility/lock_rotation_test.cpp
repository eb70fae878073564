/*
 * Checks that a child keeps its world rotation while its parent turns and moves, yet still travels
 * with the parent.
 */
#include "game/utility/lock_rotation.h"

#include <gtest/gtest.h>

#include "engine/frame/frame_driver.h"
#include "engine/scene/game_object.h"
#include "support/expect_near.h"

namespace {

TEST(LockRotationTest, HoldsTheWorldRotationItWasCreatedWithWhileItsParentTurnsAndMoves) {
  engine::FrameDriver driver;
  engine::Scene& scene = driver.GetScene();
  engine::GameObject& parent = scene.CreateObject("Parent");
  engine::GameObject& child = scene.CreateObject("Child", &parent.GetTransform());
  child.GetTransform().SetLocalPosition({0, 0, 2});
  child.GetTransform().SetEulerAngles({0, 30, 0});
  // Added after the child's 30 degrees are set and before the parent turns, as the rotation to
  // hold is the one at creation. Unlocked, the parent's quarter turn would carry the child to 120
  // degrees.
  child.AddComponent<Verdane::Utility::LockRotation>();
  const engine::Vec3 forward = child.GetTransform().Forward();
  parent.GetTransform().SetEulerAngles({0, 90, 0});
  parent.GetTransform().SetPosition({5, 0, 0});
  driver.Step(0.02f);
  test::ExpectNear(child.GetTransform().Forward(), forward);
  // The position follows the parent.
  test::ExpectNear(child.GetTransform().Position(), {7, 0, 0});
}

}  // namespace
