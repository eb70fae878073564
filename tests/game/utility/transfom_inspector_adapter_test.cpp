/*
 * Checks an adapter that offers moves, turns and resets of a transform as simple operations, in
 * world space or in the parent's space. The fixture gives the parent an offset and a quarter turn
 * about Y, so the same numbers lead to different places in the two spaces. The tests cover an
 * adapter without a target, one with a target and one whose target has been destroyed.
 */
#include "game/utility/transfom_inspector_adapter.h"

#include <gtest/gtest.h>

#include "engine/frame/frame_driver.h"
#include "engine/scene/game_object.h"
#include "engine/types/type_info.h"
#include "engine/types/value_types.h"
#include "support/expect_near.h"

namespace {

using Verdane::TransfomInspectorAdapter;

class TransfomInspectorAdapterTest : public ::testing::Test {
 protected:
  TransfomInspectorAdapterTest() {
    engine::Scene& scene = driver.GetScene();
    parent = &scene.CreateObject("Parent").GetTransform();
    parent->SetPosition({10, 0, 0});
    parent->SetEulerAngles({0, 90, 0});
    child = &scene.CreateObject("Child", parent).GetTransform();
    // A world position; in the turned parent's space this is (0, 0, 2).
    child->SetPosition({12, 0, 0});
  }

  engine::FrameDriver driver;
  engine::Transform* parent = nullptr;
  engine::Transform* child = nullptr;
};

TEST_F(TransfomInspectorAdapterTest, WithoutATargetItMovesItsOwnTransformAndReturnsToItsStart) {
  auto& adapter = child->GetGameObject().AddComponent<TransfomInspectorAdapter>();
  // After this step the adapter holds (12, 0, 0) as its start, so it has to come before the first
  // move.
  driver.Step(0.02f);
  adapter.MoveTo({1, 2, 3});
  test::ExpectNear(child->Position(), {1, 2, 3});
  adapter.ResetStartPosition();
  test::ExpectNear(child->Position(), {12, 0, 0});
  // The parent's X axis points along world -Z, so 12 along it from (10, 0, 0) ends at (10, 0,
  // -12).
  adapter.ResetStartLocalPosition();
  test::ExpectNear(child->LocalPosition(), {12, 0, 0});
  // The start world position read in the parent's space.
  test::ExpectNear(child->Position(), {10, 0, -12});
  adapter.SetStartPosition({0, 5, 0});
  adapter.ResetStartPosition();
  test::ExpectNear(child->Position(), {0, 5, 0});
  adapter.ResetLocalPosition();
  test::ExpectNear(child->Position(), {10, 0, 0});
  adapter.ResetPosition();
  test::ExpectNear(child->Position(), {0, 0, 0});
  // The parent's Z axis points along world +X, hence 10 + 1 = 11.
  adapter.MoveToLocal({0, 0, 1});
  test::ExpectNear(child->Position(), {11, 0, 0});
}

TEST_F(TransfomInspectorAdapterTest, TurnsItsTargetInWorldOrParentSpaceFromBoundOperations) {
  engine::GameObject& panel = driver.GetScene().CreateObject("Panel");
  auto& adapter = panel.AddComponent<TransfomInspectorAdapter>();
  adapter.target = child;
  driver.Step(0.02f);
  // Designers reach these through bindings: a one-argument operation takes the Euler angles.
  const engine::OperationInfo* rotateToLocal =
      adapter.Type().FindOperation("RotateToLocal", &engine::ValueTypeOf<engine::Vec3>());
  ASSERT_NE(rotateToLocal, nullptr);
  const engine::Vec3 quarter{0, 90, 0};
  rotateToLocal->invoke(adapter, &quarter);
  // The parent's 90 degrees and the local 90 add up to a half turn.
  test::ExpectNear(child->Forward(), {0, 0, -1});
  adapter.RotateTo(quarter);
  // A world turn of 90 replaces the sum, so the parent's own turn is not added again.
  test::ExpectNear(child->Forward(), {1, 0, 0});
  adapter.ResetLocalRotation();
  // The parent's quarter turn stays.
  test::ExpectNear(child->Forward(), {1, 0, 0});
  adapter.ResetRotation();
  test::ExpectNear(child->Forward(), {0, 0, 1});
  // Its own transform is not the target.
  test::ExpectNear(panel.GetTransform().Position(), {0, 0, 0});
}

TEST_F(TransfomInspectorAdapterTest, ADestroyedTargetLeavesTheOperationsWithNothingToDo) {
  auto& adapter = driver.GetScene().CreateObject("Panel").AddComponent<TransfomInspectorAdapter>();
  adapter.target = child;
  driver.Step(0.02f);
  // A destroyed target differs from one never set: the adapter must not fall back to its own
  // transform, which the last check reads.
  driver.GetScene().DestroyImmediate(child->GetGameObject());
  adapter.MoveTo({1, 1, 1});
  adapter.RotateToLocal({0, 90, 0});
  adapter.ResetStartLocalPosition();
  test::ExpectNear(adapter.GetTransform().Position(), {0, 0, 0});
}

}  // namespace
