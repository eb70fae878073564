/*
 * Checks that a physics world reports the gravity it holds: the default when made without one, a
 * value set later, or one given to the constructor, without stepping.
 */
#include <gtest/gtest.h>

#include "engine/frame/frame_driver.h"
#include "engine/physics/physics_world.h"

namespace {

TEST(PhysicsWorldGravityTest, ReadsBackWhatTheWorldWasMadeWithAndWhatWasSetSince) {
  engine::FrameDriver driver;
  engine::PhysicsWorld& standard = driver.AddModule<engine::PhysicsWorld>();
  EXPECT_EQ(standard.Gravity(), engine::PhysicsWorld::DEFAULT_GRAVITY);
  standard.SetGravity({0, -1.62f, 0});
  EXPECT_EQ(standard.Gravity(), (engine::Vec3{0, -1.62f, 0}));
  engine::PhysicsWorld sideways({2, 0, 0});
  EXPECT_EQ(sideways.Gravity(), (engine::Vec3{2, 0, 0}));
}

}  // namespace
