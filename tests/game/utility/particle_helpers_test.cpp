// The particle helpers: play unless playing, and Play, Stop and Clear for bindings.
#include <gtest/gtest.h>

#include "engine/frame/frame_driver.h"
#include "engine/particles/particle_effect.h"
#include "engine/scene/scene.h"
#include "game/utility/particle_system_helper.h"
#include "game/utility/particles_controller.h"

using Verdane::Utility::ParticlesController;
using Verdane::Utility::ParticleSystemHelper;

namespace {

constexpr float DT = 0.02f;

// An effect with one burst of 10 at its start and a child effect below it.
class ParticleHelpersTest : public ::testing::Test {
 protected:
  // Both lifetimes outlast the 0.1 s that the longest run below takes, so no particle dies of age
  // and the counts change only through playing and clearing.
  void SetUp() override {
    effect.duration = 2.0f;
    effect.startLifetime = 2.0f;
    childEffect.startLifetime = 2.0f;
  }

  engine::FrameDriver driver;
  engine::Scene& scene = driver.GetScene();
  engine::GameObject& burst = scene.CreateObject("Burst");
  engine::ParticleEffect& effect = burst.AddComponent<engine::ParticleEffect>();
  engine::GameObject& child = scene.CreateObject("Sparks", &burst.GetTransform());
  engine::ParticleEffect& childEffect = child.AddComponent<engine::ParticleEffect>();
};

TEST_F(ParticleHelpersTest, PlayIfNotPlayingPlaysWithChildrenAndDoesNotRestartAPlayingEffect) {
  auto& helper = burst.AddComponent<ParticleSystemHelper>();
  // Nothing assigns the target by hand; this call makes the helper take the effect on its own
  // object.
  helper.OnValidate();
  ASSERT_EQ(helper.particleSystemTarget.Get(), &effect);
  helper.PlayIfNotPlaying();
  EXPECT_EQ(effect.ParticleCount(), 10);
  EXPECT_EQ(childEffect.ParticleCount(), 10);
  // After 0.1 s the first ten are still alive, so a second burst on top would show as 20.
  driver.Run(5, DT);
  helper.PlayIfNotPlaying();  // still playing: no second burst
  EXPECT_EQ(effect.ParticleCount(), 10);
}

TEST_F(ParticleHelpersTest, PlayIfNotPlayingWithoutAnEffectDoesNothing) {
  // The helper sits alone on its object and has no target, so the call must return without
  // reaching the fixture's effect.
  auto& helper = scene.CreateObject("Helper").AddComponent<ParticleSystemHelper>();
  helper.PlayIfNotPlaying();
  EXPECT_EQ(effect.ParticleCount(), 0);
}

TEST_F(ParticleHelpersTest, TheControllerTakesItsObjectsEffectBeforeItsFirstFrame) {
  auto& controller = burst.AddComponent<ParticlesController>();
  // The controller was given no effect; by the end of this frame it holds the one on its own
  // object, which Play below needs.
  driver.Step(DT);
  ASSERT_EQ(controller.particle.Get(), &effect);
  controller.Play();
  EXPECT_TRUE(effect.IsEmitting());
  EXPECT_EQ(childEffect.ParticleCount(), 10);
  controller.Stop();
  EXPECT_FALSE(effect.IsEmitting());
  EXPECT_EQ(effect.ParticleCount(), 10);  // stopped particles play out
  controller.Clear();
  EXPECT_EQ(effect.ParticleCount(), 0);
  EXPECT_EQ(childEffect.ParticleCount(), 0);
}

TEST_F(ParticleHelpersTest, TheControllerKeepsAnEffectItWasGiven) {
  auto& controller = burst.AddComponent<ParticlesController>();
  // Set before the first frame, when the controller would otherwise take its own object's effect.
  // Play then starts the child alone and the parent stays at 0.
  controller.particle = childEffect;
  driver.Step(DT);
  controller.Play();
  EXPECT_EQ(controller.particle.Get(), &childEffect);
  EXPECT_EQ(effect.ParticleCount(), 0);
  EXPECT_EQ(childEffect.ParticleCount(), 10);
}

}  // namespace
