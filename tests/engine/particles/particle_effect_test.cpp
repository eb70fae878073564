/*
 * Plays particle effects on a frame driver's scene and checks what they emit, how particles move,
 * fade and die, and what the renderer is handed. Play emits a burst due at time zero at once;
 * later emission, movement and ageing come from stepping the driver, on a game clock that can be
 * scaled or stopped. Play, Stop, Clear and IsPlaying take in the effects below the caller unless
 * passed false. Other tests cover the particle cap, allocation during play and starting when an
 * object becomes active. The last one records drawn particles through a render backend of its own.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>

#include "bench/support/alloc_counter.h"
#include "engine/frame/frame_driver.h"
#include "engine/particles/particle_effect.h"
#include "engine/render/render_system.h"
#include "engine/types/type_registry.h"

using engine::ParticleBurst;
using engine::ParticleEffect;
using engine::Vec3;

namespace {

constexpr float FRAME = 0.1f;

class ParticleEffectTest : public ::testing::Test {
 protected:
  // Sets just speed and lifetime. The other fields keep their defaults, under which Play emits 10
  // particles at once; the tests that expect 10 without setting bursts rely on that.
  ParticleEffect& Effect(const std::string& name, engine::Transform* parent = nullptr) {
    engine::GameObject& o = driver.GetScene().CreateObject(name, parent);
    auto& e = o.AddComponent<ParticleEffect>();
    e.startSpeed = 2.0f;
    e.startLifetime = 0.5f;
    return e;
  }

  engine::FrameDriver driver;
};

TEST_F(ParticleEffectTest, ABurstComesOutAtPlayMovesOnTheGameClockAndDies) {
  ParticleEffect& e = Effect("hit");
  e.GetTransform().SetPosition({1, 2, 3});
  e.bursts = {ParticleBurst{0.0f, 12}};
  EXPECT_FALSE(e.IsPlaying());
  e.Play();
  EXPECT_TRUE(e.IsPlaying());
  // A burst at time 0 comes out inside Play, before the driver has taken a step.
  ASSERT_EQ(e.ParticleCount(), 12);
  for (const auto& p : e.Particles()) EXPECT_EQ(p.position, Vec3(1, 2, 3));

  driver.Step(FRAME);
  for (const auto& p : e.Particles()) {
    EXPECT_NEAR(Vec3::Distance(p.position, {1, 2, 3}), 0.2f, 1e-4f);  // 2 units per second
    EXPECT_NEAR(p.color.a, 0.8f, 1e-4f);                              // fading over its 0.5 s
  }
  // With the clock at scale zero ten frames pass without ageing anything; otherwise they would
  // outlast the 0.5 s lifetime.
  driver.Clock().SetTimeScale(0.0f);
  driver.Run(10, FRAME);
  EXPECT_EQ(e.ParticleCount(), 12);
  driver.Clock().SetTimeScale(1.0f);
  // One frame before the pause and four now make 0.5 s, the whole lifetime.
  driver.Run(4, FRAME);
  EXPECT_EQ(e.ParticleCount(), 0);
  EXPECT_TRUE(e.IsPlaying());  // its one-second cycle still runs
  // Eleven frames of game time in all, 1.1 s, which is past the end of the cycle.
  driver.Run(6, FRAME);
  EXPECT_FALSE(e.IsEmitting());
  EXPECT_FALSE(e.IsPlaying());
}

TEST_F(ParticleEffectTest, PlayWithChildrenReachesTheEffectsBelowUnlessToldOtherwise) {
  ParticleEffect& parent = Effect("parent");
  ParticleEffect& child = Effect("child", &parent.GetTransform());
  ParticleEffect& hidden = Effect("hidden", &parent.GetTransform());
  hidden.GetGameObject().SetActive(false);

  parent.Play(false);
  EXPECT_TRUE(parent.IsPlaying(false));
  EXPECT_FALSE(child.IsPlaying());
  // Stops and empties the effect, so that the Play below starts afresh instead of meeting one that
  // is still emitting.
  parent.Stop();
  parent.Clear();

  parent.Play();
  EXPECT_TRUE(child.IsPlaying());
  EXPECT_EQ(child.ParticleCount(), 10);
  EXPECT_FALSE(hidden.IsPlaying());

  parent.Stop(false);
  EXPECT_FALSE(parent.IsPlaying(false));
  EXPECT_TRUE(parent.IsPlaying());  // a child still plays
  parent.Stop();
  // False although the child still has 10 particles: playing is about emission, not about
  // particles left alive.
  EXPECT_FALSE(parent.IsPlaying());
  EXPECT_EQ(child.ParticleCount(), 10);  // stopping lets the particles play out
  parent.Clear();
  EXPECT_EQ(child.ParticleCount(), 0);
  EXPECT_EQ(parent.ParticleCount(), 0);
}

// A second effect on the same object, a grandchild, an inactive branch and an effect
// elsewhere: Play, Stop and Clear reach exactly the active effects at and below the caller.
TEST_F(ParticleEffectTest, PlayStopAndClearReachEveryActiveEffectBelowAndNoOther) {
  ParticleEffect& parent = Effect("parent");
  ParticleEffect& beside = parent.GetGameObject().AddComponent<ParticleEffect>();
  ParticleEffect& child = Effect("child", &parent.GetTransform());
  ParticleEffect& grandchild = Effect("grandchild", &child.GetTransform());
  ParticleEffect& hidden = Effect("hidden", &parent.GetTransform());
  ParticleEffect& belowHidden = Effect("below hidden", &hidden.GetTransform());
  ParticleEffect& outside = Effect("outside");
  const std::vector<ParticleEffect*> reached{&parent, &beside, &child, &grandchild};
  const std::vector<ParticleEffect*> others{&hidden, &belowHidden, &outside};
  // These are started one by one, and before the branch is switched off, so they have emission and
  // particles that a Stop or Clear reaching too far would take away.
  for (ParticleEffect* e : others) e->Play(false);
  hidden.GetGameObject().SetActive(false);

  parent.Play();
  for (ParticleEffect* e : reached) {
    EXPECT_TRUE(e->IsEmitting()) << e->GetGameObject().Name();
    EXPECT_EQ(e->ParticleCount(), 10) << e->GetGameObject().Name();
  }
  parent.Stop();
  for (ParticleEffect* e : reached) {
    EXPECT_FALSE(e->IsPlaying(false)) << e->GetGameObject().Name();
    EXPECT_EQ(e->ParticleCount(), 10) << e->GetGameObject().Name();
  }
  parent.Clear();
  for (ParticleEffect* e : reached) EXPECT_EQ(e->ParticleCount(), 0) << e->GetGameObject().Name();
  for (ParticleEffect* e : others) {
    EXPECT_TRUE(e->IsEmitting()) << e->GetGameObject().Name();
    EXPECT_EQ(e->ParticleCount(), 10) << e->GetGameObject().Name();
  }
}

TEST_F(ParticleEffectTest, ALoopingEffectEmitsItsRateAndBurstsEveryCycleUntilStopped) {
  ParticleEffect& e = Effect("dust");
  e.looping = true;
  e.duration = 0.5f;
  // Longer than the 2 s the test runs, so no particle dies and the count is the total emitted.
  e.startLifetime = 10.0f;
  e.emissionRate = 20.0f;
  e.bursts = {ParticleBurst{0.25f, 3}};
  e.Play();
  // 0.125 is exact in binary, so eight steps make exactly 1 s and no cycle edge is missed through
  // rounding. A cycle gives 20 * 0.5 = 10 from the rate plus 3, and two give 26.
  driver.Run(8, 0.125f);  // 1 s: two cycles of 10 from the rate and 3 from the burst
  EXPECT_EQ(e.ParticleCount(), 26);
  e.Stop();
  driver.Run(8, 0.125f);
  EXPECT_EQ(e.ParticleCount(), 26);
  EXPECT_FALSE(e.IsPlaying());
}

// A level's effects come alive with their data in place; from then on their buffers hold
// maxParticles, so cycles of play, full ones included, and asking a parent whether anything
// below it plays allocate nothing.
TEST_F(ParticleEffectTest, CyclesOfPlayAllocateNothingOnceTheEffectIsAlive) {
  engine::GameObject& holder = driver.GetScene().CreateObject("hit");
  // Inactive while the fields are filled in, so that the effects come alive with maxParticles
  // already at 300 and their buffers are sized for it.
  holder.SetActive(false);
  ParticleEffect& parent = holder.AddComponent<ParticleEffect>();
  ParticleEffect& child = Effect("sparks", &holder.GetTransform());
  for (ParticleEffect* e : {&parent, &child}) {
    e->maxParticles = 300;
    e->looping = true;
    e->duration = 0.5f;
    e->startLifetime = 0.4f;
    e->emissionRate = 200.0f;
    // Enough to run into the cap: at 0.25 s the first 150 are still alive, the rate has added
    // about 50, and the second burst would bring that to 350.
    e->bursts = {ParticleBurst{0.0f, 150}, ParticleBurst{0.25f, 150}};
  }
  holder.SetActive(true);
  // A frame before the counting starts, so that allocations of the first step aren't charged to
  // play.
  driver.Step(FRAME);
  std::size_t allocations = 0;
  int most = 0;
  bool playingBelow = false;
  {
    bench::AllocationScope scope;
    // The child alone plays, so the parent's IsPlaying has to look below itself to find an effect
    // that does.
    child.Play(false);
    for (int frame = 0; frame < 40; ++frame) {
      driver.Step(0.05f);
      most = std::max(most, child.ParticleCount());
      // The call stands on the left of ||, so it runs in each frame; the other way round it would
      // be skipped after the first true and its allocations would go unmeasured.
      playingBelow = parent.IsPlaying() || playingBelow;
    }
    parent.Play();
    driver.Run(20, 0.05f);
    // Read before the scope ends and before the checks, which may allocate themselves.
    allocations = scope.Count();
  }
  EXPECT_EQ(most, 300);  // the cap was reached
  EXPECT_TRUE(playingBelow);
  EXPECT_EQ(allocations, 0u);
}

TEST_F(ParticleEffectTest, PlayingAgainWhileEmittingChangesNothingAndTheCapHolds) {
  ParticleEffect& e = Effect("sparks");
  e.maxParticles = 15;
  e.Play();
  e.Play();
  // Had the second Play started over or emitted again, the count would be at the cap of 15.
  EXPECT_EQ(e.ParticleCount(), 10);
  e.Emit(20);
  // Only 5 of the 20 asked for fit on top of the 10 already there.
  EXPECT_EQ(e.ParticleCount(), 15);
}

TEST_F(ParticleEffectTest, GravityPullsParticlesDownAndTheShapeSpreadsTheirStart) {
  ParticleEffect& e = Effect("drops");
  // With no speed of their own, the particles' velocity after a step is gravity's alone: 9.81 *
  // 0.1 = 0.981 downwards.
  e.startSpeed = 0.0f;
  e.gravityModifier = 1.0f;
  e.shapeRadius = 0.5f;
  e.Play();
  for (const auto& p : e.Particles()) EXPECT_LE(p.position.Length(), 0.5f + 1e-5f);
  // Positions are copied before the step, as the particles are moved in place. The comparison by
  // index holds because none dies within 0.1 s of a 0.5 s life.
  std::vector<Vec3> start;
  for (const auto& p : e.Particles()) start.push_back(p.position);
  driver.Step(FRAME);
  for (int i = 0; i < e.ParticleCount(); ++i) {
    EXPECT_NEAR(e.Particles()[i].velocity.y, -0.981f, 1e-4f);
    EXPECT_LT(e.Particles()[i].position.y, start[i].y);
  }
}

TEST_F(ParticleEffectTest, PlayOnAwakeStartsWhenTheObjectComesAlive) {
  engine::GameObject& o = driver.GetScene().CreateObject("ambient");
  o.SetActive(false);
  auto& e = o.AddComponent<ParticleEffect>();
  // Must be set before the object is activated, since that is the moment it is acted on.
  e.playOnAwake = true;
  EXPECT_FALSE(e.IsPlaying());
  o.SetActive(true);
  EXPECT_TRUE(e.IsPlaying());
  const engine::TypeInfo* type = engine::TypeRegistry::Find("ParticleEffect");
  ASSERT_NE(type, nullptr);
  EXPECT_NE(type->FindField("bursts"), nullptr);
  EXPECT_NE(type->FindOperation("Play", nullptr), nullptr);
}

}  // namespace

namespace {

// Keeps what the render system hands over: the particles of every source.
class ParticleRecorder final : public engine::RenderBackend {
 public:
  // Points at the test's own vector, because the render system takes ownership of the recorder and
  // the test keeps no handle to it. The vector must outlive the recorder.
  std::vector<engine::DrawnParticle>* drawn;
  explicit ParticleRecorder(std::vector<engine::DrawnParticle>* out) : drawn(out) {}
  void Draw(const engine::RenderView& view) override {
    // Starts over at each draw, so the test sees the last view's particles and not a sum over
    // frames.
    drawn->clear();
    for (const engine::ParticleDrawSource* source : view.particles) source->AppendParticles(*drawn);
  }
};

TEST(ParticleDrawingTest, TheRendererIsHandedAnEffectsParticlesWhileItIsEnabled) {
  // Declared before the driver and so destroyed after it, which keeps the recorder's pointer valid
  // to the end.
  std::vector<engine::DrawnParticle> drawn;
  engine::FrameDriver driver;
  // Created before the render system is added, while the second effect comes after it: both orders
  // have to end up drawn.
  ParticleEffect& early = driver.GetScene().CreateObject("early").AddComponent<ParticleEffect>();
  driver.AddModule<engine::RenderSystem>(std::make_unique<ParticleRecorder>(&drawn));
  ParticleEffect& late = driver.GetScene().CreateObject("late").AddComponent<ParticleEffect>();
  early.startSize = 0.5f;
  early.bursts = {ParticleBurst{0.0f, 3}};
  late.bursts = {ParticleBurst{0.0f, 2}};
  early.Play();
  late.Play();
  driver.Step(FRAME);
  ASSERT_EQ(drawn.size(), 5u);  // the one live before the render system joined is seen too
  // Only the first effect was given this size, so it shows that its particles come first in the
  // list.
  EXPECT_FLOAT_EQ(drawn.front().size, 0.5f);
  EXPECT_EQ(drawn.front().position, early.Particles().front().position);
  EXPECT_EQ(drawn.front().color, early.Particles().front().color);
  early.SetEnabled(false);
  driver.Step(FRAME);
  // The disabled effect's 3 particles are gone from the drawing and the other's 2 remain.
  EXPECT_EQ(drawn.size(), 2u);
}

}  // namespace
