// Destroying objects from events: the destroy helper and the release-build remover.
#include "game/utility/destroy_helper.h"

#include <gtest/gtest.h>

#include "engine/frame/frame_driver.h"
#include "engine/platform/build_info.h"
#include "engine/scene/scene.h"
#include "game/utility/destroy_on_release_build.h"

using Verdane::Utility::DestroyHelper;

namespace {

// A quarter second is exact in binary, so summed frame times hit whole delays without rounding
// error.
constexpr float DT = 0.25f;

class DestroyHelperTest : public ::testing::Test {
 protected:
  engine::FrameDriver driver;
  engine::Scene& scene = driver.GetScene();
  engine::GameObject& self = scene.CreateObject("Helper");
  DestroyHelper& helper = self.AddComponent<DestroyHelper>();
  // A weak reference that reads false once the object is gone, so the tests can ask about it after
  // destruction.
  engine::Ref<engine::GameObject> selfRef = self;
};

TEST_F(DestroyHelperTest, WithoutATargetItDestroysItsOwnObjectAtTheEndOfTheFrame) {
  helper.Destroy();
  // The object must outlive the call itself; the removal waits for the frame to finish.
  EXPECT_TRUE(selfRef);
  driver.Step(DT);
  EXPECT_FALSE(selfRef);
}

TEST_F(DestroyHelperTest, ATargetIsDestroyedAndTheHelperStays) {
  engine::GameObject& crate = scene.CreateObject("Crate");
  engine::Ref<engine::GameObject> crateRef = crate;
  helper.target = crate;
  helper.Destroy();
  driver.Step(DT);
  EXPECT_FALSE(crateRef);
  EXPECT_TRUE(selfRef);
}

TEST_F(DestroyHelperTest, DestroyDelayedRemovesTheObjectAfterItsDelayInGameTime) {
  helper.DestroyDelayed(2.0f);
  driver.Run(7, DT);  // 1.75 s
  EXPECT_TRUE(selfRef);
  driver.Step(DT);  // 2 s
  EXPECT_FALSE(selfRef);
}

// Losing the target during the delay must not be taken for having no target, which would make the
// helper destroy its own object. Eight frames make 2 s, well past the 1 s delay.
TEST_F(DestroyHelperTest, ADelayedDestructionOfATargetDestroyedMeanwhileDoesNothing) {
  engine::GameObject& crate = scene.CreateObject("Crate");
  helper.target = crate;
  helper.DestroyDelayed(1.0f);
  scene.DestroyImmediate(crate);
  driver.Run(8, DT);
  EXPECT_TRUE(selfRef);
}

TEST(DestroyOnReleaseBuildTest, TheObjectStaysExactlyInADebugBuild) {
  engine::FrameDriver driver;
  engine::GameObject& object = driver.GetScene().CreateObject("Debug Button");
  engine::Ref<engine::GameObject> ref = object;
  object.AddComponent<Verdane::Utility::DestroyOnReleaseBuild>();
  driver.Step(DT);
  // Holds in both kinds of build: the reference is still set in a debug build and empty in a
  // release build after one frame.
  EXPECT_EQ(static_cast<bool>(ref), engine::IsDebugBuild());
}

}  // namespace
