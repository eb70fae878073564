#include "engine/render/gl/sky_pass.h"

#include <gtest/gtest.h>

#include "engine/core/quat.h"

namespace {

// The horizon is where the level view meets the screen: the middle for a level camera, higher
// the more the camera looks down, and off the area for one looking straight down or up.
TEST(SkyPassTest, TheHorizonFollowsTheCamerasPitch) {
  constexpr float HEIGHT = 960.0f;
  constexpr float FOV = 60.0f;
  const engine::Vec3 eye{0.0f, 5.0f, -7.0f};
  const engine::Mat4 projection = engine::Mat4::Perspective(FOV, 540.0f / HEIGHT, 0.3f, 400.0f);
  auto horizonAt = [&](float pitch) {
    const engine::Quat rotation = engine::Quat::Euler({pitch, 0.0f, 0.0f});
    const engine::Mat4 view = engine::Mat4::TRS(eye, rotation, {1, 1, 1}).Inverse();
    return engine::HorizonHeight(projection * view, eye, rotation * engine::Vec3::Forward(), HEIGHT);
  };
  EXPECT_NEAR(horizonAt(0.0f), HEIGHT * 0.5f, 0.5f);
  // Pitched down by half the field of view: the horizon at the top edge.
  EXPECT_NEAR(horizonAt(FOV * 0.5f), HEIGHT, 0.5f);
  EXPECT_GT(horizonAt(15.0f), HEIGHT * 0.5f);
  EXPECT_LT(horizonAt(15.0f), HEIGHT);
  EXPECT_GT(horizonAt(90.0f), HEIGHT);
  EXPECT_LT(horizonAt(-90.0f), 0.0f);
}

}  // namespace
