#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "bench/support/alloc_counter.h"
#include "physics_fixture.h"

using engine::GameObject;
using engine::Vec3;
using test::ContactLog;

namespace {

constexpr float FRAME = 1.0f / 60.0f;

class TriggerTest : public test::PhysicsTest {};

// Moves its object along z at a fixed speed in Update, as the runner moves its body.
class Mover : public engine::Component {
 public:
  float speed = 10.0f;
  void Update() override {
    engine::Transform& t = GetTransform();
    t.SetPosition(t.Position() + Vec3{0, 0, speed * Time().DeltaTime()});
  }
};

struct RunnerCase {
  const char* name;
  float triggerThickness;
  bool runnerIsTrigger;
};

class RunnerThroughTriggerTest : public test::PhysicsTest, public ::testing::WithParamInterface<RunnerCase> {};

TEST_P(RunnerThroughTriggerTest, EntersOnceAndBothSidesHearIt) {
  const RunnerCase& c = GetParam();
  GameObject& gate = Object("gate", {0, 1, 5});
  Box(gate, {4, 2, c.triggerThickness}, true);
  ContactLog& gateLog = Log(gate);

  GameObject& runner = Object("runner", {0, 0, 0});
  Body(runner, /*kinematic=*/true);
  auto& capsule = runner.AddComponent<engine::CapsuleCollider>();
  capsule.SetCenter({0, 1, 0});
  capsule.SetIsTrigger(c.runnerIsTrigger);
  ContactLog& runnerLog = Log(runner);
  runner.AddComponent<Mover>();

  driver.Run(120, FRAME);  // 2 s: 20 units, well past the gate

  EXPECT_GT(runner.GetTransform().Position().z, 15.0f);
  EXPECT_THAT(runnerLog.lines, ::testing::ElementsAre("trigger gate"));
  EXPECT_THAT(gateLog.lines, ::testing::ElementsAre("trigger runner"));
}

INSTANTIATE_TEST_SUITE_P(Triggers, RunnerThroughTriggerTest,
                         ::testing::Values(RunnerCase{"ThinGate", 0.05f, false}, RunnerCase{"PlaneGate", 0.0f, false},
                                           RunnerCase{"DeepGate", 3.0f, false},
                                           RunnerCase{"TriggerRunner", 0.05f, true}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(TriggerTest, EveryNewEntryIsReportedAgain) {
  GameObject& zone = Object("zone", {0, 0, 0});
  Box(zone, {1, 1, 1}, true);
  ContactLog& zoneLog = Log(zone);
  GameObject& ball = Object("ball", {0, 0, -3});
  Body(ball, true);
  ball.AddComponent<engine::SphereCollider>();

  for (float z : {0.0f, 0.2f, -3.0f, 0.0f, 3.0f, 0.0f}) {
    ball.GetTransform().SetPosition({0, 0, z});
    driver.Step(0.02f);
  }
  EXPECT_EQ(zoneLog.Count("trigger ball"), 3);
}

TEST_F(TriggerTest, ADisabledTriggerReportsNothingAndReenablingEntersAgain) {
  GameObject& zone = Object("zone", {0, 0, 0});
  auto& box = Box(zone, {2, 2, 2}, true);
  ContactLog& zoneLog = Log(zone);
  GameObject& ball = Object("ball", {0, 0, 0});
  Body(ball, true);
  ball.AddComponent<engine::SphereCollider>();
  ContactLog& ballLog = Log(ball);

  box.SetEnabled(false);
  driver.Run(5, 0.02f);
  EXPECT_TRUE(zoneLog.lines.empty());
  EXPECT_TRUE(ballLog.lines.empty());

  box.SetEnabled(true);
  driver.Run(5, 0.02f);
  EXPECT_THAT(zoneLog.lines, ::testing::ElementsAre("trigger ball"));
  EXPECT_THAT(ballLog.lines, ::testing::ElementsAre("trigger zone"));
}

// A gate with a trigger volume before a solid board: a trigger runner meets both, and each
// entry names which of the gate's colliders it met, so the gate can count only its volume.
TEST_F(TriggerTest, EachEntryNamesTheCollidersOfBothSides) {
  GameObject& gate = Object("gate", {0, 1, 5});
  engine::BoxCollider& volume = Box(gate, {4, 2, 1.6f}, true);
  volume.SetCenter({0, 0, -0.8f});
  engine::BoxCollider& board = Box(gate, {4, 2, 0.1f});
  ContactLog& gateLog = Log(gate);

  GameObject& runner = Object("runner", {0, 0, 0});
  Body(runner, /*kinematic=*/true);
  auto& capsule = runner.AddComponent<engine::CapsuleCollider>();
  capsule.SetCenter({0, 1, 0});
  capsule.SetIsTrigger(true);
  ContactLog& runnerLog = Log(runner);
  runner.AddComponent<Mover>();

  driver.Run(120, FRAME);

  EXPECT_THAT(gateLog.triggerSelves, ::testing::ElementsAre(&volume, &board));
  EXPECT_THAT(runnerLog.triggerSelves, ::testing::ElementsAre(&capsule, &capsule));
}

// The obstacle rule: the first contact disables the obstacle's collider, so neither staying
// nor coming back reports it again. Whether the obstacle's side heard that first entry
// depends on which side was told first; after it, it hears nothing.
class DisableOnEntry : public engine::Component {
 public:
  int entries = 0;
  void OnTriggerEnter(engine::Collider& other, engine::Collider& /*self*/) override {
    ++entries;
    other.SetEnabled(false);
  }
};

TEST_F(TriggerTest, AColliderDisabledInACallbackHearsNothingMore) {
  GameObject& character = Object("character", {0, 0, -2});
  Body(character, true);
  Box(character, {1, 1, 1}, true);
  auto& rule = character.AddComponent<DisableOnEntry>();
  GameObject& obstacle = Object("obstacle", {0, 0, 0});
  Box(obstacle, {1, 1, 1});
  ContactLog& obstacleLog = Log(obstacle);

  for (float z : {-2.0f, 0.0f, 0.0f, -2.0f, 0.0f}) {
    character.GetTransform().SetPosition({0, 0, z});
    driver.Step(0.02f);
  }
  EXPECT_EQ(rule.entries, 1);
  EXPECT_LE(obstacleLog.lines.size(), 1u);
}

TEST_F(TriggerTest, StaticCollidersNeverReportEachOther) {
  GameObject& a = Object("a", {0, 0, 0});
  Box(a, {2, 2, 2}, true);
  ContactLog& aLog = Log(a);
  GameObject& b = Object("b", {0.5f, 0, 0});
  Box(b, {2, 2, 2});
  ContactLog& bLog = Log(b);
  driver.Run(5, 0.02f);
  EXPECT_TRUE(aLog.lines.empty());
  EXPECT_TRUE(bLog.lines.empty());
}

TEST_F(TriggerTest, AChildColliderBelongsToTheBodyAboveAndItsObjectHearsTheEntry) {
  GameObject& character = Object("character", {0, 0, 0});
  auto& body = Body(character, true);
  ContactLog& characterLog = Log(character);
  GameObject& feet = Object("feet", {0, 0, 0}, &character.GetTransform());
  auto& feetBox = Box(feet, {1, 1, 1}, true);
  ContactLog& feetLog = Log(feet);
  GameObject& drink = Object("drink", {0, 0, 3});
  Box(drink, {1, 1, 1}, true);

  EXPECT_EQ(feetBox.AttachedRigidbody(), &body);
  character.GetTransform().SetPosition({0, 0, 3});
  driver.Step(0.02f);
  EXPECT_THAT(feetLog.lines, ::testing::ElementsAre("trigger drink"));
  EXPECT_THAT(characterLog.lines, ::testing::ElementsAre("trigger drink"));
}

// A body of several solid parts is one Bullet object; a trigger it reaches hears each part
// that came in, and so does the body's object.
TEST_F(TriggerTest, ATriggerHearsEachPartOfABodyThatReachesIt) {
  GameObject& cart = Object("cart", {0, 0, -4});
  Body(cart, /*kinematic=*/true);
  ContactLog& cartLog = Log(cart);
  GameObject& front = Object("front", {-1, 0, -4}, &cart.GetTransform());
  Box(front, {1, 1, 1});
  GameObject& back = Object("back", {1, 0, -4}, &cart.GetTransform());
  Box(back, {1, 1, 1});
  GameObject& zone = Object("zone", {0, 0, 0});
  Box(zone, {4, 2, 2}, true);
  ContactLog& zoneLog = Log(zone);

  cart.GetTransform().SetPosition({0, 0, 0});
  driver.Step(0.02f);
  EXPECT_THAT(zoneLog.lines, ::testing::UnorderedElementsAre("trigger front", "trigger back"));
  EXPECT_THAT(cartLog.lines, ::testing::ElementsAre("trigger zone", "trigger zone"));
}

// Whether a meeting is a trigger entry or a contact follows the flag as it is at the step,
// also when it changed after the collider joined the world.
struct FlagCase {
  const char* name;
  bool triggerAtFirst;
  bool triggerLater;
  const char* heard;
};

class TriggerFlagTest : public test::PhysicsTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(TriggerFlagTest, AMeetingFollowsTheFlagAsItIsAtTheStep) {
  const FlagCase& c = GetParam();
  GameObject& ground = Object("ground", {0, 0, 0});
  engine::BoxCollider& box = Box(ground, {4, 1, 4}, c.triggerAtFirst);
  ContactLog& groundLog = Log(ground);
  driver.Step(0.02f);
  box.SetIsTrigger(c.triggerLater);
  GameObject& ball = Object("ball", {0, 0.9f, 0});
  Body(ball);
  ball.AddComponent<engine::SphereCollider>();
  driver.Run(3, 0.02f);
  ASSERT_FALSE(groundLog.lines.empty());
  EXPECT_EQ(groundLog.lines.front(), c.heard);
}

INSTANTIATE_TEST_SUITE_P(Flags, TriggerFlagTest,
                         ::testing::Values(FlagCase{"SolidMadeTrigger", false, true, "trigger ball"},
                                           FlagCase{"TriggerMadeSolid", true, false, "enter ball"},
                                           FlagCase{"StaysSolid", false, false, "enter ball"}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(TriggerTest, TheAttachedBodyIsTheNearestEnabledOneAboveOrNone) {
  GameObject& root = Object("root", {0, 0, 0});
  auto& rootBody = Body(root);
  GameObject& arm = Object("arm", {0, 0, 0}, &root.GetTransform());
  auto& armBody = Body(arm);
  GameObject& hand = Object("hand", {0, 0, 0}, &arm.GetTransform());
  auto& handBox = Box(hand, {1, 1, 1});
  GameObject& loose = Object("loose", {5, 0, 0});
  auto& looseBox = Box(loose, {1, 1, 1});

  EXPECT_EQ(handBox.AttachedRigidbody(), &armBody);
  armBody.SetEnabled(false);
  EXPECT_EQ(handBox.AttachedRigidbody(), &rootBody);
  EXPECT_EQ(looseBox.AttachedRigidbody(), nullptr);
}

// Counts the triggers it enters, without the heap.
class EntryCounter : public engine::Component {
 public:
  int entries = 0;
  void OnTriggerEnter(engine::Collider&, engine::Collider&) override { ++entries; }
};

// The contact lists keep room for every collider in the world as it joins, so the first step
// where many triggers hold the runner at once (a crowd of drinks) takes nothing from the heap.
TEST_F(TriggerTest, TheFirstStepAmongManyTriggersAllocatesNothing) {
  for (int i = 0; i < 2; ++i) Box(Object("single", {0, 1, 10.0f + 5.0f * static_cast<float>(i)}), {1, 1, 1}, true);
  for (int i = 0; i < 16; ++i) Box(Object("crowd", {0.05f * static_cast<float>(i), 1, 40}), {1, 1, 1}, true);
  GameObject& runner = Object("runner", {0, 0, 0});
  Body(runner, /*kinematic=*/true);
  runner.AddComponent<engine::CapsuleCollider>().SetCenter({0, 1, 0});
  runner.AddComponent<Mover>();
  auto& counter = runner.AddComponent<EntryCounter>();
  driver.Run(150, FRAME);  // through the single triggers, one at a time, to z = 25
  ASSERT_EQ(counter.entries, 2);
  runner.GetTransform().SetPosition({0, 0, 40});
  bench::AllocationScope scope;
  driver.Run(3, FRAME);  // the crowd's pairs are found in the first, their points in the next
  EXPECT_EQ(scope.Count(), 0u);
  EXPECT_EQ(counter.entries, 2 + 16);
}

// Scenery in bulk has the broadphase build its tree of still colliders anew; what joins,
// moves or leaves after that is met as before, in the order the runner reaches it.
TEST_F(TriggerTest, ARunnerMeetsEveryTriggerOfSceneryAddedInBulkMovedOrLeftAfterwards) {
  constexpr float SPACING = 1.0f;
  auto place = [&](int slot) {
    engine::BoxCollider& box = Box(Object("s" + std::to_string(slot), {0, 1, SPACING * (1 + slot)}), {1, 1, 0.2f}, true);
    return &box;
  };
  std::vector<engine::BoxCollider*> first;
  for (int i = 0; i < 300; ++i) first.push_back(place(i));
  GameObject& runner = Object("runner", {0, 0, 0});
  Body(runner, /*kinematic=*/true);
  runner.AddComponent<engine::CapsuleCollider>().SetCenter({0, 1, 0});
  ContactLog& log = Log(runner);
  runner.AddComponent<Mover>().speed = 20.0f;  // a third of a unit a step
  driver.Run(5, FRAME);
  for (int i = 300; i < 700; ++i) place(i);  // a second bulk, as many again and more
  driver.Run(5, FRAME);
  place(700);  // alone, into the tree as built
  first[50]->GetTransform().SetPosition({0, 1, SPACING * 702});
  first[60]->SetEnabled(false);
  driver.Run(2130, FRAME);

  ASSERT_GT(runner.GetTransform().Position().z, SPACING * 703);
  std::vector<std::string> expected;
  for (int i = 0; i <= 700; ++i) {
    if (i != 50 && i != 60) expected.push_back("trigger s" + std::to_string(i));
  }
  expected.push_back("trigger s50");
  EXPECT_EQ(log.lines, expected);
}

}  // namespace
