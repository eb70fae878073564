#include "game/utility/auto_rotator.h"

#include <gtest/gtest.h>

#include "engine/frame/frame_driver.h"
#include "engine/scene/game_object.h"
#include "registered_field.h"
#include "support/expect_near.h"

namespace {

using Verdane::Utility::AutoRotator;

TEST(AutoRotatorTest, TurnsAQuarterAboutItsOwnUpPerSecondOfGameTime) {
  engine::FrameDriver driver;
  engine::GameObject& parent = driver.GetScene().CreateObject("Stand");
  parent.GetTransform().SetEulerAngles({0, 0, 30});
  engine::GameObject& gem = driver.GetScene().CreateObject("Gem", &parent.GetTransform());
  gem.GetTransform().SetLocalEulerAngles({20, 0, 0});
  test::RegisteredField<engine::Vec3>(gem.AddComponent<AutoRotator>(), "Speed") = {0, 90, 0};
  engine::Transform& t = gem.GetTransform();
  const engine::Quat start = t.Rotation();
  const engine::Vec3 up = t.Up();
  const engine::Vec3 right = t.Right();
  for (float frame : {0.1f, 0.4f, 0.2f, 0.3f}) driver.Step(frame);
  test::ExpectNear(t.Up(), up);
  test::ExpectNear(t.Forward(), right);
  driver.Clock().SetTimeScale(0.5f);
  driver.Step(1.0f);
  // Half the game time, half the turn.
  test::ExpectNear(t.Forward(), start * (engine::Quat::Euler(0, 135, 0) * engine::Vec3::Forward()));
}

}  // namespace
