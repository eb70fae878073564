/*
 * Exercises an enemy from choosing its model to being knocked down. The enemy builds a model for
 * its fighting style; when a collider tagged as the player enters its trigger, it raises that
 * style on a shared channel and later sets its fall flag, or throws its ragdoll at once. The
 * fixture takes the style variable and the channel from the asset database and records what is
 * raised, while tests stand in for the character by listening on the same channel. Run a frame
 * between placing an enemy and hitting it, because the styled model is built in that frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/random.h"
#include "engine/particles/particle_effect.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "game/runner/character.h"
#include "game/runner/enemy_fight.h"
#include "game/runner/ragdoller.h"
#include "runner_fixture.h"
#include "support/expect_near.h"

namespace {

class EnemyFightTest : public test::RunnerTest {
 protected:
  SharedVariable<FightingStyle>* characterStyle = nullptr;
  EventChannel<FightingStyle>* fights = nullptr;
  // Holds the raised styles in order, as asset paths; a raise without a style is recorded as
  // "none".
  std::vector<std::string> raised;

  void SetUp() override {
    RunnerTest::SetUp();
    characterStyle = db.Find<SharedVariable<FightingStyle>>("vars/character-style");
    fights = db.Find<EventChannel<FightingStyle>>("channels/enemy-fight");
    RecordStyles("channels/enemy-fight", raised);
  }
  // Returns the collider because that is what OnTriggerEnter takes. The body is kinematic, so
  // gravity and impulses leave it where the test puts it, and the tag is what makes the enemy
  // react.
  engine::BoxCollider& Player(engine::Vec3 at) {
    engine::GameObject& player = scene.CreateObject("Player");
    player.SetTag("Player");
    player.GetTransform().SetPosition(at);
    player.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
    return player.AddComponent<engine::BoxCollider>();
  }
  // An enemy without a model counts as not falling, so assert the model first where that
  // difference matters.
  static bool Falls(const EnemyFight& enemy) {
    engine::GameObject* model = enemy.Model();
    return model && model->GetComponent<engine::Animator>()->GetBool("Fall");
  }
};

TEST_F(EnemyFightTest, SetStylePicksOneOfTheStylesModelsAndDrawsOnlyWhenThereIsAChoice) {
  // One enemy goes through all cases in order, so the second and third cases start with the model
  // that the case before them created.
  EnemyFight& enemy = Place<EnemyFight>("enemies/plain-enemy", {0, 0, 10});
  engine::GameObject& fallback = *enemy.defaultModel;
  struct Case {
    const char* style;
    std::vector<std::string> models;  // the names it may pick from; empty: no model
    bool draws;
  } cases[] = {
      {"styles/karate", {"KarateEnemyA", "KarateEnemyB"}, true},
      {"styles/boxing", {"BoxingEnemy"}, false},
      {"variants/karate", {}, false},  // no enemy models
      {"", {}, false},
  };
  for (const Case& c : cases) {
    FightingStyle* style = *c.style ? Style(c.style) : nullptr;
    // A Ref turns false once its object is destroyed, which lets the check below see the old model
    // go without touching freed memory.
    engine::Ref<engine::GameObject> before = enemy.Model();
    // This copy keeps the generator's state from before the call. If SetStyle draws nothing, the
    // copy and the scene's generator yield the same next number; after a draw they are out of
    // step.
    engine::Random untouched = scene.Rng();
    enemy.SetStyle(style);
    std::string label = *c.style ? c.style : "none";
    EXPECT_EQ(enemy.FightingStyleOf().Get(), style) << label;
    if (before) {
      EXPECT_FALSE(before) << label << ": the previous model is destroyed at once";
    }
    EXPECT_EQ(untouched.NextU32() != scene.Rng().NextU32(), c.draws) << label;
    if (c.models.empty()) {
      EXPECT_EQ(enemy.Model(), nullptr) << label;
    } else {
      ASSERT_NE(enemy.Model(), nullptr) << label;
      EXPECT_NE(std::find(c.models.begin(), c.models.end(), enemy.Model()->Name()), c.models.end()) << label;
      EXPECT_EQ(enemy.Model()->GetTransform().Parent(), &enemy.GetTransform());
    }
    // The default model depends on the style alone, not on whether a model was found:
    // variants/karate has no enemy models, yet the default is hidden as well.
    EXPECT_EQ(fallback.ActiveSelf(), style == nullptr) << label;
  }
}

TEST_F(EnemyFightTest, BothOfTwoModelsComeUp) {
  EnemyFight& enemy = Place<EnemyFight>("enemies/plain-enemy", {0, 0, 10});
  std::vector<std::string> seen;
  // If both models are equally likely, 40 picks miss one of them with a chance of 2 in 2^40, so a
  // failure here points at the choice and not at bad luck.
  for (int i = 0; i < 40; ++i) {
    enemy.SetStyle(Style("styles/karate"));
    std::string name = enemy.Model()->Name();
    if (std::find(seen.begin(), seen.end(), name) == seen.end()) seen.push_back(name);
  }
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(EnemyFightTest, WithoutADefaultModelSetStyleOnlyStoresTheStyle) {
  EnemyFight& enemy = Place<EnemyFight>("enemies/plain-enemy", {0, 0, 10});
  // The karate style does have models, so the missing default is the only reason for none to be
  // built. The unchanged child count shows that nothing was added or removed.
  enemy.defaultModel = nullptr;
  int children = enemy.GetTransform().ChildCount();
  enemy.SetStyle(Style("styles/karate"));
  EXPECT_EQ(enemy.FightingStyleOf().Get(), Style("styles/karate"));
  EXPECT_EQ(enemy.Model(), nullptr);
  EXPECT_EQ(enemy.GetTransform().ChildCount(), children);
}

TEST_F(EnemyFightTest, APunchGoesAwayFromThePlayerHorizontally) {
  // The impulse is 80 along the flat direction from player to enemy, plus 30 upwards. For the
  // player at (3, 0, 14) that direction is (-3, 0, -4), of length 5, which gives (-48, 30, -64).
  // In the first case the height difference of 1 is dropped before normalising, so the full 80
  // goes into z.
  struct Case {
    engine::Vec3 player;
    engine::Vec3 impulse;
  } cases[] = {
      {{0, 1, 8}, {0, 30, 80}},
      {{0, -3, 10}, {0, 30, 0}},  // straight below: no horizontal direction
      {{3, 0, 14}, {-48, 30, -64}},
  };
  for (const Case& c : cases) {
    scene.Clear();
    EnemyFight& enemy = Place<EnemyFight>("enemies/judo-enemy", {0, 0, 10});
    engine::BoxCollider& player = Player(c.player);
    driver.Run(2, FRAME);  // the enemy builds its ragdoll model, the ragdoll starts kinematic
    auto* ragdoll = enemy.GetComponentInChildren<Ragdoller>();
    ASSERT_NE(ragdoll, nullptr);
    std::vector<engine::Rigidbody*> bodies = enemy.Model()->GetComponentsInChildren<engine::Rigidbody>();
    ASSERT_EQ(bodies.size(), 2u);
    for (engine::Rigidbody* b : bodies) EXPECT_TRUE(b->IsKinematic());
    // Calling the handler directly leaves no physics step between the punch and the checks, so
    // gravity has not yet changed the velocities.
    enemy.OnTriggerEnter(player, *enemy.GetComponent<engine::Collider>());
    test::ExpectNear(bodies[0]->Velocity(), c.impulse);  // mass 1
    // Only the first body found under the model takes the impulse; the others are released to
    // physics but start at rest.
    test::ExpectNear(bodies[1]->Velocity(), {0, 0, 0});
    for (engine::Rigidbody* b : bodies) {
      EXPECT_FALSE(b->IsKinematic());
      EXPECT_TRUE(b->UseGravity());
    }
    EXPECT_FALSE(enemy.Model()->GetComponent<engine::Animator>()->Enabled());
  }
}

TEST_F(EnemyFightTest, TheEnemyFallsWhenTheCharactersAttackLandsAndReactsOnce) {
  // The character: its attack answers the enemy's channel, as a level wires it.
  engine::GameObject& hero = scene.CreateObject("Hero");
  engine::GameObject& fallback = scene.CreateObject("Default", &hero.GetTransform());
  fallback.AddComponent<engine::Animator>().SetController(db.Find<engine::AnimatorController>("anim/hero"));
  Character& character = hero.AddComponent<Character>();
  // The character and the fixture share this one variable, just as the attack is joined to the
  // enemy by the channel; neither object holds a pointer to the other.
  character.fightingStyle = *characterStyle;
  character.defaultModel = *fallback.GetComponent<engine::Animator>();
  fights->AddListener([&](const engine::Ref<FightingStyle>&) { character.TriggerAnimatorAttack(); });

  EnemyFight& enemy = Place<EnemyFight>("enemies/karate-enemy", {0, 0, 10});
  engine::BoxCollider& player = Player({0, 0, 0});
  driver.Step(FRAME);
  character.SetFightingStyle(Style("styles/karate"));  // hit time 0.6 at 1.5: lands after 0.4 s
  driver.Step(FRAME);
  ASSERT_NE(enemy.Model(), nullptr);
  engine::ParticleEffect& hit = *character.GetEffectsPlayer()->attackHitEffect;

  engine::Transform& runner = player.GetTransform();
  // Small steps of 0.2 keep the runner from jumping across the trigger. The bound at the enemy's
  // own z ends the loop if nothing is raised, so the assertion below fails instead of the test
  // hanging.
  while (raised.empty() && runner.Position().z < 10) {
    runner.SetPosition(runner.Position() + engine::Vec3{0, 0, 0.2f});
    driver.Step(FRAME);
  }
  ASSERT_EQ(raised, std::vector<std::string>{"styles/karate"});
  EXPECT_FALSE(enemy.GetComponent<engine::BoxCollider>()->Enabled());
  // The hit is due 0.6 / 1.5 = 0.4 s after the raise. At 0.375 s nothing may have happened; the
  // next step brings the time to 0.425 s, and by then both the fall and the effect must have
  // started.
  driver.Step(0.375f);
  EXPECT_FALSE(Falls(enemy));
  EXPECT_FALSE(hit.IsPlaying());
  driver.Step(0.05f);
  EXPECT_TRUE(Falls(enemy));
  EXPECT_TRUE(hit.IsPlaying()) << "together with the character's hit effect";

  // Leaves and comes back to the enemy's position twice. The collider was switched off at the
  // first contact, so neither return may raise the channel again.
  for (float z : {6.0f, 10.0f, 6.0f, 10.0f}) {
    runner.SetPosition({0, 0, z});
    driver.Step(FRAME);
  }
  EXPECT_EQ(raised.size(), 1u) << "it reacts once";
}

TEST_F(EnemyFightTest, AgainstACharacterWithoutAStyleTheEnemyFallsInTheNextFrame) {
  EnemyFight& enemy = Place<EnemyFight>("enemies/judo-enemy", {0, 0, 10});
  engine::BoxCollider& player = Player({0, 0, 8});
  driver.Step(FRAME);
  // With no character style there is no hit time to wait for, but the fall still comes a frame
  // later and not inside the handler.
  enemy.OnTriggerEnter(player, *enemy.GetComponent<engine::Collider>());
  EXPECT_FALSE(Falls(enemy));
  driver.Step(FRAME);
  EXPECT_TRUE(Falls(enemy));
}

TEST_F(EnemyFightTest, AnEnemyWithoutAStyleRaisesNoneAndCostsTheRightLossOnlyAgainstNoStyle) {
  SharedVariable<float> energy;
  engine::GameObject& hero = scene.CreateObject("Hero");
  Character& character = hero.AddComponent<Character>();
  character.energy = energy;
  character.fightingStyle = *characterStyle;
  fights->AddListener([&](const engine::Ref<FightingStyle>& s) { character.LoseEnergyFromEnemy(s); });
  EnemyFight& plain = Place<EnemyFight>("enemies/plain-enemy", {0, 0, 10});
  // An enemy reacts only once, so the second collision needs an enemy of its own.
  EnemyFight& second = Place<EnemyFight>("enemies/plain-enemy", {3, 0, 10});
  engine::BoxCollider& player = Player({0, 0, 8});
  driver.Step(FRAME);
  ASSERT_FLOAT_EQ(energy.GetValue(), 25.0f);
  plain.OnTriggerEnter(player, *plain.GetComponent<engine::Collider>());
  // Neither side has a style, which counts as a match and costs 1: 25 - 1 = 24. Once the character
  // has karate, the same kind of enemy is a mismatch and costs 5: 24 - 5 = 19.
  EXPECT_FLOAT_EQ(energy.GetValue(), 24.0f);
  EXPECT_EQ(plain.Model(), nullptr);
  driver.Step(FRAME);  // the fall is skipped without a model
  character.SetFightingStyle(Style("styles/karate"));
  second.OnTriggerEnter(player, *second.GetComponent<engine::Collider>());
  EXPECT_FLOAT_EQ(energy.GetValue(), 19.0f);
  EXPECT_EQ(raised, (std::vector<std::string>{"none", "none"}));
}

TEST_F(EnemyFightTest, OtherTagsAreIgnored) {
  EnemyFight& enemy = Place<EnemyFight>("enemies/judo-enemy", {0, 0, 10});
  engine::BoxCollider& stranger = Player({0, 0, 8});
  // The tag is the only thing changed from a normal player. The collider must stay enabled, since
  // a stranger may not use up the enemy's single reaction.
  stranger.GetGameObject().SetTag("Untagged");
  driver.Step(FRAME);
  enemy.OnTriggerEnter(stranger, *enemy.GetComponent<engine::Collider>());
  EXPECT_TRUE(raised.empty());
  EXPECT_TRUE(enemy.GetComponent<engine::BoxCollider>()->Enabled());
}

}  // namespace
