/*
 * Checks calls made by name after a delay in game time. A component reflects one method; a test
 * queues its name with Invoke, steps the driver to pass the time, and reads a hit counter or the
 * log.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/frame/frame_driver.h"
#include "engine/scene/type_builder.h"

namespace {

class Effects : public engine::Component {
 public:
  int hits = 0;
  void PlayHit() { ++hits; }
  static void Reflect(engine::TypeBuilder<Effects>& type) { type.PrivateOperation("PlayHit", &Effects::PlayHit); }
};

}  // namespace

// This registered name, not the C++ one, is what the error for an unknown method must carry.
ENGINE_REGISTER_AS(Effects, engine::Component, "TestEffects")

namespace {

class DelayedCallTest : public ::testing::Test {
 protected:
  engine::FrameDriver driver;
  engine::Scene& scene = driver.GetScene();
  Effects& effects = scene.CreateObject("fx").AddComponent<Effects>();
};

TEST_F(DelayedCallTest, FiresOnceWhenTheGameTimeDelayHasPassed) {
  // Three steps reach 0.375 s, short of 0.4; the fourth reaches 0.5 and fires it.
  effects.Invoke("PlayHit", 0.4f);
  driver.Run(3, 0.125f);  // 0.375 s
  EXPECT_EQ(effects.hits, 0);
  driver.Step(0.125f);
  EXPECT_EQ(effects.hits, 1);
  driver.Run(10, 0.125f);
  EXPECT_EQ(effects.hits, 1);
}

TEST_F(DelayedCallTest, RunsWhileDisabledAndIsHeldByTimeScaleZero) {
  effects.Invoke("PlayHit", 0.2f);
  effects.SetEnabled(false);
  driver.Clock().SetTimeScale(0.0f);
  driver.Run(4, 0.25f);
  EXPECT_EQ(effects.hits, 0);
  driver.Clock().SetTimeScale(1.0f);
  // The second stepped at scale zero counts for nothing; this one step of 0.25 s passes the 0.2 s
  // delay.
  driver.Step(0.25f);
  EXPECT_EQ(effects.hits, 1);
}

TEST_F(DelayedCallTest, IsDroppedWhenTheComponentIsDestroyed) {
  effects.Invoke("PlayHit", 0.1f);
  // Its handle still serves to ask for pending calls once the component is gone.
  engine::Ref<Effects> ref = effects;
  scene.DestroyImmediate(effects.GetGameObject());
  driver.Run(4, 0.25f);
  EXPECT_FALSE(ref);
  EXPECT_EQ(scene.Routines().PendingCalls(ref.Handle()), 0);
}

TEST_F(DelayedCallTest, AnUnknownNameIsReportedWithTheTypeAndTheName) {
  engine::LogCapture log;
  effects.Invoke("PlayMiss", 0.1f);
  driver.Run(2, 0.25f);
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(log.Entries()[0].level, engine::LogLevel::Error);
  EXPECT_TRUE(log.Contains("TestEffects"));
  EXPECT_TRUE(log.Contains("PlayMiss"));
  EXPECT_EQ(effects.hits, 0);
}

}  // namespace
