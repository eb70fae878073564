// The developer and authoring aids: what they do while the game plays (mostly nothing), what
// stays of them in the editor's scenes, and the scene name value.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/quat.h"
#include "engine/frame/frame_driver.h"
#include "engine/scene/scene.h"
#include "game/utility/box_collider_gizmo.h"
#include "game/utility/dev_camera_rotator.h"
#include "game/utility/dev_commentary.h"
#include "game/utility/range_gizmo.h"
#include "game/utility/scene_field.h"
#include "game/utility/select_parent.h"
#include "game/utility/simple_gizmo.h"

namespace {

constexpr float DT = 0.25f;

TEST(DevCameraRotatorTest, TurnsAboutItsOwnVerticalAxisBy120DegreesPerSecondOfGameTime) {
  engine::FrameDriver driver;
  engine::GameObject& camera = driver.GetScene().CreateObject("Camera");
  const engine::Quat tilted = engine::Quat::Euler(30, 0, 10);
  camera.GetTransform().SetRotation(tilted);
  camera.AddComponent<Verdane::Utility::DevCameraRotator>();
  driver.Run(3, DT);  // 0.75 s: a quarter turn
  EXPECT_LT(engine::Quat::Angle(camera.GetTransform().Rotation(), tilted * engine::Quat::AngleAxis(90, engine::Vec3::Up())),
            0.01f);
  driver.GetScene().Clock().SetTimeScale(0.0f);
  engine::Quat held = camera.GetTransform().Rotation();
  driver.Run(4, DT);
  EXPECT_LT(engine::Quat::Angle(camera.GetTransform().Rotation(), held), 0.01f);
}

TEST(RangeGizmoTest, RemovesItselfButNotItsObjectFromAPlayingScene) {
  engine::FrameDriver driver;
  engine::GameObject& trigger = driver.GetScene().CreateObject("Trigger");
  engine::Ref<engine::GameObject> triggerRef = trigger;
  engine::Ref<Verdane::Utility::RangeGizmo> gizmo = trigger.AddComponent<Verdane::Utility::RangeGizmo>();
  driver.Step(DT);
  EXPECT_FALSE(gizmo);
  EXPECT_TRUE(triggerRef);
}

TEST(RangeGizmoTest, StaysInTheEditorsScene) {
  engine::Scene editor(engine::SceneMode::Edit);
  engine::GameObject& trigger = editor.CreateObject("Trigger");
  engine::Ref<Verdane::Utility::RangeGizmo> gizmo = trigger.AddComponent<Verdane::Utility::RangeGizmo>();
  gizmo->range = 3.5f;
  editor.FlushDestroyed();
  ASSERT_TRUE(gizmo);
  EXPECT_FLOAT_EQ(gizmo->range.GetValue(), 3.5f);
}

TEST(EditorAidsTest, DoNothingWhileTheGamePlays) {
  engine::FrameDriver driver;
  engine::GameObject& object = driver.GetScene().CreateObject("Marked");
  object.GetTransform().SetPosition({1, 2, 3});
  object.AddComponent<Verdane::Utility::DevCommentary>().commentaryText = "spawn point of the second wave";
  object.AddComponent<Verdane::Utility::SelectParent>().targetSelection = object;
  object.AddComponent<Verdane::Utility::SimpleGizmo>();
  object.AddComponent<Verdane::Utility::BoxColliderGizmo>();
  driver.Run(4, DT);
  EXPECT_EQ(object.Components().size(), 5u);  // the transform and the four aids
  EXPECT_EQ(object.GetTransform().Position(), engine::Vec3(1, 2, 3));
}

TEST(SceneFieldTest, ServesAsItsSceneNameWhereTextIsExpected) {
  Verdane::Utility::SceneField field{"Level 02"};
  auto load = [](const std::string& sceneName) { return "loading " + sceneName; };
  EXPECT_EQ(load(field), "loading Level 02");
  EXPECT_TRUE(Verdane::Utility::SceneField{}.sceneName.empty());
}

}  // namespace
