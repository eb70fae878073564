/*
 * Runs a tagged body through doors frame by frame and records the styles they raise on the style
 * channel. A pass counts when the body has the player's tag and its forward ray meets the door, so
 * the tests vary position, heading, tag and stride. The remaining tests look at the door's model,
 * which is built in the first step and rebuilt by SetStyle, while the style the door itself holds
 * stays as it was.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/particles/particle_effect.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "game/runner/door.h"
#include "runner_fixture.h"

namespace {

// Collects the raised styles as asset paths in the order they come, so one comparison checks the
// number, the identity and the order of the passes.
class DoorTest : public test::RunnerTest {
 protected:
  FightingStyle* karate = nullptr;
  FightingStyle* boxing = nullptr;
  std::vector<std::string> raised;

  void SetUp() override {
    RunnerTest::SetUp();
    karate = Style("styles/karate");
    boxing = Style("styles/boxing");
    RecordStyles("channels/style-change", raised);
  }
  // The character: a kinematic body with a box a little wider than half a door.
  engine::GameObject& Runner(float x, const char* tag = "Player") {
    engine::GameObject& runner = scene.CreateObject("Runner");
    runner.SetTag(tag);
    runner.GetTransform().SetPosition({x, 0.5f, 0});
    runner.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
    // The box reaches 0.6 to each side. At x = 0.3 it spans -0.3 to 0.9 and so crosses the line
    // between two doors centred at -1 and 1.
    runner.AddComponent<engine::BoxCollider>().SetSize({1.2f, 1, 0.5f});
    return runner;
  }
  // The game's character: a kinematic body with a trigger capsule, which meets a gate's
  // trigger volume and its solid board one after the other.
  engine::GameObject& TriggerRunner() {
    engine::GameObject& runner = scene.CreateObject("Runner");
    runner.SetTag("Player");
    runner.GetTransform().SetPosition({0, 0.5f, 0});
    runner.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
    auto& capsule = runner.AddComponent<engine::CapsuleCollider>();
    capsule.SetIsTrigger(true);
    capsule.SetRadius(0.45f);
    capsule.SetCenter({0, 0.4f, 0.2f});
    return runner;
  }
  // Changes z alone and steps one frame per position, so the stride stands for speed over frame
  // rate. With the default stride, 0 to 8 takes about 40 frames.
  void RunFrom(engine::GameObject& runner, float fromZ, float toZ, float stride = 0.2f) {
    engine::Transform& t = runner.GetTransform();
    for (float z = fromZ; z <= toZ; z += stride) {
      t.SetPosition({t.Position().x, t.Position().y, z});
      driver.Step(FRAME);
    }
  }
};

TEST_F(DoorTest, OfTwoAdjacentDoorsTheForwardRayPicksTheOneAheadOnly) {
  // In both rows the body overlaps both doors, so contact cannot decide between them. The ray goes
  // forward from the runner's own x: 0.3 meets the door centred at 1, -0.3 the one at -1.
  struct Case {
    float x;
    const char* expected;
  } cases[] = {{0.3f, "styles/boxing"}, {-0.3f, "styles/karate"}};
  for (const Case& c : cases) {
    raised.clear();
    // Removes the doors and the runner of the row before, which would otherwise raise styles again
    // in this one.
    scene.Clear();
    Place<Door>("doors/karate-door", {-1, 0, 5});
    Place<Door>("doors/boxing-door", {1, 0, 5});
    engine::GameObject& runner = Runner(c.x);
    RunFrom(runner, 0, 8);
    EXPECT_EQ(raised, std::vector<std::string>{c.expected}) << "runner at x = " << c.x;
  }
}

TEST_F(DoorTest, ADoorPassedTwiceRaisesItsStyleTwiceAndPlaysItsEffect) {
  Door& door = Place<Door>("doors/karate-door", {0, 0, 5});
  engine::GameObject& runner = Runner(0);
  auto* sparkle = door.GetComponentInChildren<engine::ParticleEffect>();
  ASSERT_NE(sparkle, nullptr);
  RunFrom(runner, 0, 8);
  EXPECT_EQ(raised, std::vector<std::string>{"styles/karate"});
  EXPECT_TRUE(sparkle->IsPlaying());
  // The runner jumps back to the start and passes again; the door must have become ready for a
  // second pass by itself.
  RunFrom(runner, 0, 8);
  EXPECT_EQ(raised, (std::vector<std::string>{"styles/karate", "styles/karate"}));
}

TEST_F(DoorTest, OnePassThroughEachOfTwoDoorsRaisesEachStyleOnceAtAnyFrameRate) {
  // From fine to coarse: a stride of 0.5 covers the 16 units in 33 frames, one of 0.05 needs about
  // ten times as many. The capsule meets a gate's volume and its board in separate contacts, yet
  // each gate must raise once.
  for (float stride : {0.05f, 0.2f, 0.5f}) {
    raised.clear();
    scene.Clear();
    Place<Door>("doors/karate-gate", {0, 0, 5});
    Place<Door>("doors/boxing-gate", {0, 0, 12});
    RunFrom(TriggerRunner(), 0, 16, stride);
    EXPECT_EQ(raised, (std::vector<std::string>{"styles/karate", "styles/boxing"})) << "stride " << stride;
  }
}

TEST_F(DoorTest, OnlyThePlayerTagCountsAndARayThatMissesTheDoorRaisesNothing) {
  Door& door = Place<Door>("doors/karate-door", {0, 0, 5});
  engine::GameObject& stranger = Runner(0, "Untagged");
  RunFrom(stranger, 0, 8);
  EXPECT_TRUE(raised.empty());
  // The tag now matches, so from here on the direction of the ray is the one thing that can stop
  // the door from raising.
  door.playerTag = "Untagged";
  // Turned sideways, its ray passes the door by although its box runs through it.
  stranger.GetTransform().SetEulerAngles({0, 90, 0});
  RunFrom(stranger, 0, 8);
  EXPECT_TRUE(raised.empty());
  stranger.GetTransform().SetEulerAngles({0, 0, 0});
  RunFrom(stranger, 0, 8);
  EXPECT_EQ(raised.size(), 1u);
}

TEST_F(DoorTest, SetStyleRebuildsTheModelButKeepsTheDoorsOwnStyle) {
  Door& door = Place<Door>("doors/karate-door", {0, 0, 5});
  // Kept as a reference to check that the fallback look shows only when the door is given no style
  // at all.
  engine::GameObject& fallback = *door.defaultModel;
  driver.Step(FRAME);  // before its first frame the door builds its style's look
  engine::Ref<engine::GameObject> first = door.Model();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->Name(), "KarateDoorLook");
  EXPECT_EQ(first->GetTransform().Parent(), &door.GetTransform());
  EXPECT_FALSE(fallback.ActiveSelf());

  // The same style again still rebuilds, unlike the character's unforced switch, so the old
  // reference is empty right after the call.
  door.SetStyle(*karate);
  EXPECT_FALSE(first) << "the previous model is destroyed at once";
  ASSERT_TRUE(door.Model());

  // A style without a look leaves the door with no model, and the fallback stays hidden too. Just
  // the null style below brings it back.
  door.SetStyle(*boxing);  // a style without a door look
  EXPECT_EQ(door.Model(), nullptr);
  EXPECT_FALSE(fallback.ActiveSelf());
  EXPECT_EQ(door.FightingStyleOf().Get(), karate);

  door.SetStyle(nullptr);
  EXPECT_EQ(door.Model(), nullptr);
  EXPECT_TRUE(fallback.ActiveSelf());
  EXPECT_EQ(door.FightingStyleOf().Get(), karate);
}

TEST_F(DoorTest, WithoutADefaultModelADoorNeverBuildsOne) {
  Door& door = Place<Door>("doors/karate-door", {0, 0, 5});
  // Cleared before the first step, in which the door would build its look. The unchanged child
  // count shows that nothing was added, either then or by SetStyle.
  door.defaultModel = nullptr;
  int children = door.GetTransform().ChildCount();
  driver.Step(FRAME);
  door.SetStyle(*karate);
  EXPECT_EQ(door.Model(), nullptr);
  EXPECT_EQ(door.GetTransform().ChildCount(), children);
}

}  // namespace
