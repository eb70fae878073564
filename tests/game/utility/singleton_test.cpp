/*
 * Follows a scene singleton from first use to its end. Instance returns a component already in the
 * scene or makes a persistent object for one. Once a component of the type has been destroyed or
 * told of quitting, later calls return null and log a warning. That end state belongs to the type
 * and not to the scene, so a Probe number must not be reused in another test.
 */
#include "game/utility/singleton.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/frame/frame_driver.h"
#include "engine/scene/scene.h"

namespace singleton_test {

// The shutting-down state of a type is final for the whole program, so every test has a
// type of its own.
template <int N>
class Probe : public Verdane::Utility::Singleton<Probe<N>> {};

}  // namespace singleton_test

namespace {

using singleton_test::Probe;

std::string Warning(int n) {
  return "[Singleton] Instance 'singleton_test::Probe<" + std::to_string(n) + ">' already destroyed. Returning null.";
}

class SingletonTest : public ::testing::Test {
 protected:
  engine::LogCapture log;
  engine::FrameDriver driver;
  engine::Scene& scene = driver.GetScene();
};

TEST_F(SingletonTest, WithNoneInTheSceneMakesOneThatOutlivesSceneLoads) {
  Probe<1>* first = Probe<1>::Instance(scene);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetGameObject().Name(), "singleton_test::Probe<1> (Singleton)");
  const std::size_t objects = scene.ObjectCount();
  EXPECT_EQ(Probe<1>::Instance(scene), first);
  EXPECT_EQ(scene.ObjectCount(), objects);
  scene.DestroyNonPersistent();
  EXPECT_EQ(Probe<1>::Instance(scene), first);
  EXPECT_TRUE(log.Entries().empty());
}

TEST_F(SingletonTest, FindsTheOnePlacedInTheSceneWhichGoesWithItsScene) {
  // The inactive probe is created first, so getting the placed one shows that inactive objects are
  // passed over.
  engine::GameObject& inactive = scene.CreateObject("Inactive");
  inactive.AddComponent<Probe<2>>();
  inactive.SetActive(false);
  auto& placed = scene.CreateObject("Placed").AddComponent<Probe<2>>();
  EXPECT_EQ(Probe<2>::Instance(scene), &placed);
  EXPECT_EQ(placed.GetGameObject().Name(), "Placed");
  scene.DestroyNonPersistent();
  // Unlike a singleton made on demand, the placed one is not persistent. Its destruction ends the
  // type, so no replacement is made.
  EXPECT_EQ(Probe<2>::Instance(scene), nullptr);
  EXPECT_EQ(log.Count(Warning(2)), 1);
  EXPECT_EQ(log.Entries().back().level, engine::LogLevel::Warning);
}

TEST_F(SingletonTest, DestroyingAnyOfItsTypeEndsItForGood) {
  Probe<3>* instance = Probe<3>::Instance(scene);
  ASSERT_NE(instance, nullptr);
  auto& duplicate = scene.CreateObject("Duplicate").AddComponent<Probe<3>>();
  // Only the duplicate component is destroyed, and the step lets the destruction take effect. The
  // end state is shared by the type, so the surviving instance is no longer handed out either.
  scene.Destroy(duplicate);
  driver.Step(0.02f);
  EXPECT_EQ(Probe<3>::Instance(scene), nullptr);
  EXPECT_EQ(Probe<3>::Instance(scene), nullptr);
  // Each refused call logs its own warning.
  EXPECT_EQ(log.Count(Warning(3)), 2);
  EXPECT_NE(scene.FindObjectOfType<Probe<3>>(), nullptr) << "the instance itself lives on";
}

TEST_F(SingletonTest, QuittingEndsItOnlyWhenOneOfItsTypeIsThereToBeTold) {
  ASSERT_NE(Probe<4>::Instance(scene), nullptr);
  driver.Quit();
  EXPECT_EQ(Probe<4>::Instance(scene), nullptr);
  EXPECT_EQ(log.Count(Warning(4)), 1);

  // No Probe<5> existed when the driver quit, so nothing marked the type as ended and Instance
  // still makes one.
  Probe<5>* madeWhileQuitting = Probe<5>::Instance(scene);
  EXPECT_NE(madeWhileQuitting, nullptr);
  EXPECT_EQ(log.Count(Warning(5)), 0);
}

}  // namespace
