/*
 * Drives a Character through whole frames in a real scene and checks its energy, its shown model,
 * its effects and its animator parameters. The fixture builds a hero with a default model as its
 * child and hands the character shared variables and event channels, which the tests write to and
 * read back as the rest of the game would. The character's start runs in the first driver step, so
 * tuning and doors have to be in place before that step, and what the start resets is set after
 * it. Later steps carry the delayed parts: destroyed models, pending hit effects and trigger
 * contacts. The last tests cover models prepared from the doors in the scene.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/support/alloc_counter.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/log.h"
#include "engine/data/template.h"
#include "engine/particles/particle_effect.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "game/runner/character.h"
#include "game/runner/door.h"
#include "game/runner/effects_player.h"
#include "game/shared/event_channel_listener.h"
#include "runner_fixture.h"
#include "support/expect_near.h"

namespace {

// The effect gets a child object of its own under the parent, so it has its own transform and can
// be placed apart from the model.
engine::ParticleEffect& Effect(engine::GameObject& parent, const std::string& name) {
  engine::GameObject& o = parent.GetScene().CreateObject(name, &parent.GetTransform());
  return o.AddComponent<engine::ParticleEffect>();
}

// An empty reference counts as not playing, so a check on an effect that is gone or was not set
// reads false instead of dereferencing null.
bool Playing(const engine::Ref<engine::ParticleEffect>& effect) { return effect && effect->IsPlaying(); }

// Shared setup for the character tests. The channels are wired to plain counters, so a test can
// compare how often something was announced and not merely that it was.
class CharacterTest : public test::RunnerTest {
 protected:
  // These are handed to the character in SetUp, so a value set here is what the character reads,
  // and what the character writes can be read here.
  SharedVariable<float> energy;
  SharedVariable<FightingStyle> style;
  SharedVariable<float> animatorSpeed;
  EventChannel<> drinkCollected, obstacleHit, depleted;
  int drinks = 0, obstacles = 0, depletions = 0;
  // Held by pointer because a change of tuning replaces the whole constant. SetTuning then hands
  // the new one to the character again.
  std::unique_ptr<SharedConstant<EnergyData>> tuning;

  FightingStyle* karate = nullptr;
  FightingStyle* boxing = nullptr;
  // A separate asset from karate. The enemy test uses it to show that styles are matched by asset.
  FightingStyle* karateVariant = nullptr;
  engine::GameObject* hero = nullptr;
  engine::Animator* defaultModel = nullptr;
  EffectsPlayer* defaultEffects = nullptr;
  // Null until SetUp has added the component; SetTuning relies on that to tell whether there is a
  // character to update.
  Character* character = nullptr;

  void SetUp() override {
    RunnerTest::SetUp();
    karate = Style("styles/karate");
    boxing = Style("styles/boxing");
    karateVariant = Style("variants/karate");
    drinkCollected.AddListener([this] { ++drinks; });
    obstacleHit.AddListener([this] { ++obstacles; });
    depleted.AddListener([this] { ++depletions; });
    // No character exists yet, so this call just makes the constant. It has to come before the
    // assignment of energyData below, which dereferences it.
    SetTuning(EnergyData{});

    hero = &scene.CreateObject("Hero");
    hero->SetTag("Player");
    engine::GameObject& fallback = scene.CreateObject("Default", &hero->GetTransform());
    defaultModel = &fallback.AddComponent<engine::Animator>();
    defaultModel->SetController(db.Find<engine::AnimatorController>("anim/hero"));
    defaultEffects = &fallback.AddComponent<EffectsPlayer>();
    defaultEffects->transformationEffect = Effect(fallback, "Transform");
    defaultEffects->drinkCollectEffect = Effect(fallback, "Drink");
    defaultEffects->attackHitEffect = Effect(fallback, "Hit");

    // Added after the model and effects it refers to. The fields may be filled afterwards, because
    // the character's start waits for the first driver step.
    character = &hero->AddComponent<Character>();
    character->energy = energy;
    character->energyData = *tuning;
    character->onDrinkCollectEvent = drinkCollected;
    character->onObstacleHitEvent = obstacleHit;
    character->onEnergyDepleatedEvent = depleted;
    character->fightingStyle = style;
    character->animatorSpeed = animatorSpeed;
    character->defaultModel = *defaultModel;
  }

  // Fields that the caller leaves out of the initialiser keep the defaults of EnergyData. A new
  // startAmount has an effect only when set before the first step, as the start takes it then.
  void SetTuning(EnergyData data) {
    tuning = std::make_unique<SharedConstant<EnergyData>>(data);
    if (character) character->energyData = *tuning;
  }

  // Dereferences the active model, so it needs a character that shows one. Fetch it again after a
  // style switch, since the reference belongs to the model shown at the call.
  engine::Animator& Shown() const { return *character->ActiveModel(); }
  // Looks the player up at each call, so after a switch the answer is the new model's effect. A
  // name other than the three compared here gives the drink effect.
  engine::Ref<engine::ParticleEffect> ModelEffect(const char* which) const {
    EffectsPlayer* e = character->GetEffectsPlayer();
    if (!e) return nullptr;
    std::string w = which;
    if (w == "Hit") return e->attackHitEffect;
    if (w == "TaskHit") return e->taskHitEffect;
    if (w == "Transform") return e->transformationEffect;
    return e->drinkCollectEffect;
  }
};

TEST_F(CharacterTest, BeforeTheFirstFrameItHasNoStyleShowsTheDefaultModelAndTakesTheStartEnergy) {
  style.SetValue(*karate);  // left over from a last level
  SetTuning(EnergyData{.startAmount = 40.0f});
  // The first step runs the start, which clears the stale style, writes 40 to the energy and shows
  // the default model.
  driver.Step(FRAME);
  EXPECT_EQ(style.GetValue().Get(), nullptr);
  EXPECT_FLOAT_EQ(energy.GetValue(), 40.0f);
  EXPECT_EQ(character->ActiveModel(), defaultModel);
  EXPECT_EQ(character->Model(), nullptr);
  EXPECT_TRUE(defaultModel->GetGameObject().ActiveSelf());
  EXPECT_EQ(character->GetEffectsPlayer(), defaultEffects);
  EXPECT_FALSE(Playing(defaultEffects->transformationEffect)) << "the start is forced: no transformation effect";
}

TEST_F(CharacterTest, DrinksPayARewardEveryFewDrinksAndHitsLoseTheDrinksTowardsTheNext) {
  // With three drinks per reward, the energy stays at 25 for two drinks. The third pays 4, giving
  // 29, and puts the count back to 0.
  SetTuning(EnergyData{.gainAmount = 4.0f, .drinksForGain = 3});
  driver.Step(FRAME);
  // Each row holds the action and the state expected after it; the rows build on each other, so
  // their order matters. The obstacle comes after two unpaid drinks: it takes 29 to 19 and clears
  // the count, so three new drinks are needed to reach 23.
  struct Case {
    const char* what;
    float energy;
    int drinkCount;
  } cases[] = {{"drink", 25, 1},    {"drink", 25, 2}, {"drink", 29, 0}, {"drink", 29, 1}, {"drink", 29, 2},
               {"obstacle", 19, 0}, {"drink", 19, 1}, {"drink", 19, 2}, {"drink", 23, 0}, {"drink", 23, 1},
               {"enemy", 22, 0},    {"drink", 22, 1}};
  int step = 0;
  for (const Case& c : cases) {
    std::string what = c.what;
    if (what == "drink") character->PickDrink();
    if (what == "obstacle") character->LoseEnergyFromObstacle();
    // The character has no style here, and a null enemy style equals that, so the smaller loss
    // applies: 23 becomes 22, where a mismatch would cost 5.
    if (what == "enemy") character->LoseEnergyFromEnemy(nullptr);
    EXPECT_FLOAT_EQ(energy.GetValue(), c.energy) << "step " << step << ": " << c.what;
    EXPECT_EQ(character->DrinkCount(), c.drinkCount) << "step " << step << ": " << c.what;
    ++step;
  }
}

TEST_F(CharacterTest, EnergyStaysWithinZeroAndAHundredAndEveryLossEndingAtZeroAnnouncesIt) {
  driver.Step(FRAME);
  // The rows cover both bounds. 98 + 4 stops at 100 and 3 - 10 stops at 0. At zero the direction
  // matters: losing 0 announces depletion while gaining 0 does not, and 0.5 - 0.25 leaves 0.25
  // without an announcement.
  struct Case {
    float start;
    bool gain;
    float amount;
    float expected;
    int depleted;
  } cases[] = {
      {98, true, 4, 100, 0},     {100, true, 4, 100, 0}, {3, false, 10, 0, 1},  {0, false, 10, 0, 1},
      {10, false, 10, 0, 1},     {0.5f, false, 0.25f, 0.25f, 0}, {0, true, 0, 0, 0}, {0, false, 0, 0, 1},
  };
  for (const Case& c : cases) {
    energy.SetValue(c.start);
    // The counter runs on through the whole test, so it is cleared for each row to count that
    // row's announcements alone.
    depletions = 0;
    if (c.gain) {
      character->GainEnergy(c.amount);
    } else {
      character->LoseEnergy(c.amount);
    }
    EXPECT_FLOAT_EQ(energy.GetValue(), c.expected) << c.start << (c.gain ? " + " : " - ") << c.amount;
    EXPECT_EQ(depletions, c.depleted) << c.start << (c.gain ? " + " : " - ") << c.amount;
  }
  // An obstacle at 3 empties the energy; the next one, at 0 already, announces it again.
  energy.SetValue(3.0f);
  depletions = 0;
  character->LoseEnergyFromObstacle();
  character->LoseEnergyFromObstacle();
  EXPECT_FLOAT_EQ(energy.GetValue(), 0.0f);
  EXPECT_EQ(depletions, 2);
}

TEST_F(CharacterTest, AnEnemyOfTheSameStyleAssetCostsTheRightLossAndAnyOtherTheWrongOne) {
  driver.Step(FRAME);
  // Equality is by asset and not by look or name: karate against its variant costs 5, like karate
  // against boxing. No style on both sides counts as a match and costs 1; none on one side is a
  // mismatch.
  struct Case {
    FightingStyle* own;
    FightingStyle* enemy;
    float loss;
  } cases[] = {{karate, karate, 1},  {karate, karateVariant, 5}, {karate, boxing, 5},
               {nullptr, nullptr, 1}, {karate, nullptr, 5},       {nullptr, karate, 5}};
  for (const Case& c : cases) {
    // Forced, so the style is applied even where a row has the same one as the row before.
    character->SetFightingStyle(c.own, true);
    energy.SetValue(50.0f);
    character->PickDrink();  // a drink that the hit makes count for nothing
    // The drink may itself pay energy, as it does in the trigger test, where one drink takes 25 to
    // 29. Setting 50 again makes the difference below the hit's loss alone.
    energy.SetValue(50.0f);
    character->LoseEnergyFromEnemy(c.enemy);
    EXPECT_FLOAT_EQ(energy.GetValue(), 50.0f - c.loss)
        << (c.own ? c.own->Path() : "none") << " against " << (c.enemy ? c.enemy->Path() : "none");
    EXPECT_EQ(character->DrinkCount(), 0);
  }
}

// Adds objects along the z axis and a way to walk the hero into them, so pickups and hits arrive
// through the physics and not by direct calls.
class CharacterTriggerTest : public CharacterTest {
 protected:
  engine::GameObject& Place(const char* name, const char* tag, float z) {
    engine::GameObject& o = scene.CreateObject(name);
    o.SetTag(tag);
    // The height of 0.5 matches the centre of the hero's trigger box, so that z alone decides
    // whether the two meet.
    o.GetTransform().SetPosition({0, 0.5f, z});
    return o;
  }
  // One step follows each move, so the physics sees every position in the list, including one that
  // repeats the last.
  void MoveTo(float z) {
    hero->GetTransform().SetPosition({0, 0, z});
    driver.Step(FRAME);
  }
};

TEST_F(CharacterTriggerTest, ADrinkIsCollectedOnceAndAnObstacleHitsOnce) {
  // The hero is moved by its transform, so its body is kinematic, and its volume is a trigger that
  // reports contacts without pushing.
  auto& body = hero->AddComponent<engine::Rigidbody>();
  body.SetIsKinematic(true);
  auto& volume = hero->AddComponent<engine::BoxCollider>();
  volume.SetIsTrigger(true);
  volume.SetCenter({0, 0.5f, 0});
  engine::GameObject& drink = Place("Drink", "Drink", 3);
  auto& drinkVolume = drink.AddComponent<engine::SphereCollider>();
  drinkVolume.SetIsTrigger(true);
  drinkVolume.SetRadius(0.3f);
  engine::GameObject& obstacle = Place("Obstacle", "Obstacle", 6);
  auto& obstacleBox = obstacle.AddComponent<engine::BoxCollider>();
  engine::GameObject& sign = Place("Sign", "Untagged", 9);
  // A trigger with neither of the two tags, standing apart from them, to show that a contact alone
  // has no effect.
  sign.AddComponent<engine::BoxCollider>().SetIsTrigger(true);

  // The first move also runs the character's start, which is why the energy is checked before
  // anything is touched.
  MoveTo(0);
  ASSERT_FLOAT_EQ(energy.GetValue(), 25.0f);
  MoveTo(3);
  EXPECT_EQ(drinks, 1);
  EXPECT_FLOAT_EQ(energy.GetValue(), 29.0f);
  EXPECT_FALSE(drink.ActiveSelf());
  ASSERT_TRUE(Playing(defaultEffects->drinkCollectEffect));
  // The effect is expected 0.2 above the drink, which stands at a height of 0.5.
  test::ExpectNear(defaultEffects->drinkCollectEffect->GetTransform().Position(), {0, 0.7f, 3});
  // Stays at the drink, steps back, then returns. A drink that could still be touched would be
  // counted again on the last move.
  for (float z : {3.0f, 2.0f, 3.0f}) MoveTo(z);
  EXPECT_EQ(drinks, 1) << "a collected drink is gone";

  // Enters, stays, leaves and comes back. The first contact costs 10, from 29 to 19, and disables
  // the obstacle's collider, so the return finds nothing to hit.
  for (float z : {6.0f, 6.0f, 4.5f, 6.0f}) MoveTo(z);
  EXPECT_EQ(obstacles, 1);
  EXPECT_FALSE(obstacleBox.Enabled());
  EXPECT_FLOAT_EQ(energy.GetValue(), 19.0f) << "staying in or coming back costs nothing more";

  MoveTo(9);
  EXPECT_EQ(drinks + obstacles, 2) << "other tags are ignored";
  EXPECT_FLOAT_EQ(energy.GetValue(), 19.0f);
}

TEST_F(CharacterTest, AStyleSwitchReplacesTheModelAndNoneOnlyHidesIt) {
  driver.Step(FRAME);
  std::vector<engine::Animator*> modelWhenNotified;
  // Records the model that exists at the moment of the notification. A single null entry shows
  // that the variable changes before the first model is built, so a listener must not expect the
  // new model yet.
  style.AddChangeListener([&](const engine::Ref<FightingStyle>&) { modelWhenNotified.push_back(character->Model()); });

  character->SetFightingStyle(*karate);
  // The reference turns empty once its object is destroyed, which the later checks use to tell a
  // hidden model from a destroyed one.
  engine::Ref<engine::Animator> karateModel = character->Model();
  ASSERT_TRUE(karateModel);
  EXPECT_EQ(modelWhenNotified, std::vector<engine::Animator*>{nullptr}) << "listeners hear the style first";
  EXPECT_EQ(karateModel->Name(), "KarateModel");
  EXPECT_EQ(karateModel->GetTransform().Parent(), &hero->GetTransform());
  EXPECT_EQ(character->ActiveModel(), karateModel.Get());
  EXPECT_FALSE(defaultModel->GetGameObject().ActiveSelf());
  EXPECT_TRUE(Playing(ModelEffect("Transform"))) << "the new model's transformation effect";

  // The effect must have ended by itself before the next switch; otherwise a restart by the
  // repeated style could not be told from the first play.
  driver.Run(150, FRAME);  // the effect plays out
  ASSERT_FALSE(Playing(ModelEffect("Transform")));
  character->SetFightingStyle(*karate);
  EXPECT_EQ(character->Model(), karateModel.Get()) << "the current style again changes nothing";
  EXPECT_FALSE(Playing(ModelEffect("Transform")));
  EXPECT_EQ(modelWhenNotified.size(), 1u);

  character->SetFightingStyle(*karate, true);
  engine::Ref<engine::Animator> rebuilt = character->Model();
  EXPECT_NE(rebuilt.Get(), karateModel.Get()) << "forced: rebuilt";
  EXPECT_FALSE(Playing(ModelEffect("Transform"))) << "forced: no transformation effect";
  // The replaced model is destroyed by the end of a frame, so a step has to pass before its
  // reference is empty.
  driver.Step(FRAME);
  EXPECT_FALSE(karateModel);

  // With no style there is nothing to put in the model's place, so it is switched off and the
  // default model returns with its own transformation effect.
  character->SetFightingStyle(nullptr);
  driver.Step(FRAME);
  EXPECT_EQ(style.GetValue().Get(), nullptr);
  EXPECT_EQ(character->ActiveModel(), defaultModel);
  EXPECT_TRUE(defaultModel->GetGameObject().ActiveSelf());
  ASSERT_TRUE(rebuilt) << "hidden, not destroyed";
  EXPECT_FALSE(rebuilt->GetGameObject().ActiveSelf());
  EXPECT_TRUE(Playing(defaultEffects->transformationEffect));

  // The hidden karate model must stay hidden at this switch as well. It is destroyed now that
  // another style's model takes its place.
  character->SetFightingStyle(*boxing);
  EXPECT_FALSE(rebuilt->GetGameObject().ActiveSelf());
  driver.Step(FRAME);
  EXPECT_FALSE(rebuilt) << "destroyed when the next style replaces it";
  ASSERT_TRUE(character->Model());
  EXPECT_EQ(character->Model()->Name(), "BoxingModel");
  EXPECT_TRUE(character->Model()->GetGameObject().ActiveSelf());
  EXPECT_FALSE(defaultModel->GetGameObject().ActiveSelf());
}

TEST_F(CharacterTest, AttacksAndTasksSetTheStyleTimingAndPlayTheHitAtTheScaledHitTime) {
  driver.Step(FRAME);
  // The delay is the style's hit time divided by the speed multiplier, so a faster animation
  // brings its effect forward: karate's attack hits at 0.6 / 1.5 = 0.4 s. The score animation
  // follows the style, using Attack for karate and Task for boxing, and plays the attack's hit
  // effect in both.
  struct Case {
    FightingStyle* style;
    const char* action;  // "attack", "task", "task-attack-effect", "score"
    const char* trigger;
    float multiplier;
    bool masked;
    const char* effect;
    float delay;
  } cases[] = {
      {karate, "attack", "Attack", 1.5f, true, "Hit", 0.4f},      // 0.6 / 1.5
      {karate, "task", "Task", 1.0f, false, "TaskHit", 0.3f},
      {karate, "task-attack-effect", "Task", 1.0f, false, "Hit", 0.3f},
      {karate, "score", "Attack", 1.5f, true, "Hit", 0.4f},
      {boxing, "attack", "Attack", 1.0f, false, "Hit", 0.2f},
      {boxing, "task", "Task", 2.0f, true, "TaskHit", 0.25f},     // 0.5 / 2
      {boxing, "score", "Task", 2.0f, true, "Hit", 0.25f},        // its task animation, attack particles
  };
  for (const Case& c : cases) {
    // Forced, so a repeated style gets a new model too. Triggers and effects left by the previous
    // row then cannot satisfy this one, and no transformation effect plays.
    character->SetFightingStyle(c.style, true);
    driver.Step(FRAME);
    std::string action = c.action;
    if (action == "attack") character->TriggerAnimatorAttack();
    if (action == "task") character->TriggerAnimatorTask(true);
    if (action == "task-attack-effect") character->TriggerAnimatorTask(false);
    if (action == "score") character->TriggerScoreAnimation();
    std::string label = c.style->Path() + " " + action;
    EXPECT_TRUE(Shown().GetBool(c.trigger)) << label;
    EXPECT_FLOAT_EQ(Shown().GetFloat("ActionSpeedMultiplier"), c.multiplier) << label;
    EXPECT_EQ(Shown().GetBool("Masked"), c.masked) << label;
    // Brackets the hit by 0.025 s on each side. With a delay of 0.4 s the effect must be still at
    // 0.375 s and playing at 0.425 s.
    driver.Step(c.delay - 0.025f);
    EXPECT_FALSE(Playing(ModelEffect(c.effect))) << label;
    driver.Step(0.05f);
    EXPECT_TRUE(Playing(ModelEffect(c.effect))) << label;
  }
}

// With no style there is no hit timing to schedule from: the trigger is set at normal speed, and
// the score falls back to the attack animation.
TEST_F(CharacterTest, WithoutAStyleAnAttackOnlyTriggersTheAnimation) {
  driver.Step(FRAME);
  for (const char* action : {"attack", "task", "score"}) {
    std::string a = action;
    if (a == "attack") character->TriggerAnimatorAttack();
    if (a == "task") character->TriggerAnimatorTask(true);
    if (a == "score") character->TriggerScoreAnimation();
    EXPECT_TRUE(Shown().GetBool(a == "task" ? "Task" : "Attack")) << a;
    EXPECT_FLOAT_EQ(Shown().GetFloat("ActionSpeedMultiplier"), 1.0f) << a;
    // One second is longer than the longest delay in the styled cases, 0.4 s, so an effect
    // scheduled by mistake would have started by now.
    driver.Step(1.0f);
    EXPECT_FALSE(Playing(defaultEffects->attackHitEffect)) << a;
    // The default model stays shown for all three actions, so a trigger left set would make the
    // next action's check pass without it.
    defaultModel->ResetTrigger("Attack");
    defaultModel->ResetTrigger("Task");
  }
}

TEST_F(CharacterTest, AHitEffectPendingOnAReplacedModelIsNotPlayed) {
  driver.Step(FRAME);
  character->SetFightingStyle(*karate);
  character->TriggerAnimatorAttack();  // due in 0.4 s on the karate model
  // The handle is taken while the karate model is still shown. It names the same player after the
  // switch, when GetEffectsPlayer already returns the boxing one.
  engine::ObjectHandle karatePlayer = character->GetEffectsPlayer()->Handle();
  engine::LogCapture log;
  driver.Step(0.1f);
  // Confirms that the call is really waiting, 0.1 s into its 0.4 s, so that the zero below means
  // dropped and not never scheduled.
  ASSERT_EQ(scene.Routines().PendingCalls(karatePlayer), 1);
  character->SetFightingStyle(*boxing);
  driver.Run(2, 0.1f);  // gone at the end of the first frame, its call dropped in the next
  EXPECT_EQ(scene.Routines().PendingCalls(karatePlayer), 0) << "dropped with its model";
  // Runs another second, well past the moment when the dropped call was due, and the log must stay
  // empty throughout.
  driver.Run(10, 0.1f);
  EXPECT_FALSE(Playing(ModelEffect("Hit"))) << "the boxing model's own effect stays still";
  EXPECT_TRUE(log.Entries().empty());
}

TEST_F(CharacterTest, TheSpeedFollowsItsVariableEachFrameAndLoseAndSpinReachTheShownModel) {
  driver.Step(FRAME);
  character->SetFightingStyle(*karate);
  animatorSpeed.SetValue(0.7f);
  driver.Step(FRAME);
  EXPECT_FLOAT_EQ(Shown().GetFloat("Speed"), 0.7f);
  // The direct call takes effect at once, but lasts only until the next frame, when the character
  // copies 0.7 from the variable again.
  character->SetAnimatorSpeed(2.0f);
  EXPECT_FLOAT_EQ(Shown().GetFloat("Speed"), 2.0f);
  driver.Step(FRAME);
  EXPECT_FLOAT_EQ(Shown().GetFloat("Speed"), 0.7f);
  character->TriggerAnimatorLose();
  character->TriggerAnimatorSpin();
  EXPECT_TRUE(Shown().GetBool("LoseStat"));
  EXPECT_TRUE(Shown().GetBool("Spin"));
  EXPECT_FALSE(defaultModel->GetBool("LoseStat")) << "only the shown model hears it";
}

TEST_F(CharacterTest, ADoorChannelBoundToSetFightingStyleSwitchesWithTheEffect) {
  driver.Step(FRAME);
  EventChannel<FightingStyle> doorPassed;
  auto& listener = scene.CreateObject("Wiring").AddComponent<EventChannelListener<FightingStyle>>();
  // Bound by name with the style as its one argument, so the switch is unforced and plays the
  // transformation effect.
  ASSERT_TRUE(listener.response.AddBinding(*character, "SetFightingStyle"));
  // The listener is enabled from the moment it was added, before it had a channel. Turning it off
  // and on around the assignment lets it be enabled with the channel in place.
  listener.SetEnabled(false);
  listener.channel = doorPassed;
  listener.SetEnabled(true);
  doorPassed.Raise(*karate);
  ASSERT_TRUE(character->Model());
  EXPECT_EQ(style.GetValue().Get(), karate);
  EXPECT_TRUE(Playing(ModelEffect("Transform")));
}

}  // namespace

namespace {

// A door's style gets a model made at the start, hidden, so passing the door builds nothing;
// a style no door gives is instantiated when it comes.
TEST_F(CharacterTest, TheModelsOfTheScenesDoorsAreMadeAtTheStartAndTakenAtThePass) {
  // The door must stand in the scene before the first step, because that is when the character
  // looks for doors and makes their models.
  Place<Door>("doors/karate-door", {0, 0, 5});
  driver.Step(FRAME);
  // Counted after the start, so the hidden prepared model is already included and taking it into
  // use leaves the number unchanged.
  const std::size_t objects = scene.ObjectCount();
  character->SetFightingStyle(*karate);
  ASSERT_TRUE(character->Model());
  EXPECT_EQ(scene.ObjectCount(), objects) << "the door's model was made at the start";
  EXPECT_EQ(character->Model()->Name(), "KarateModel");
  EXPECT_EQ(character->Model()->GetTransform().Parent(), &hero->GetTransform());
  EXPECT_TRUE(character->Model()->GetGameObject().ActiveInHierarchy());
  EXPECT_TRUE(Playing(ModelEffect("Transform"))) << "a prepared model plays its effect as a built one";

  character->SetFightingStyle(*boxing);
  EXPECT_GT(scene.ObjectCount(), objects) << "no door gives boxing: built now";
  // The prepared karate model was spent on the first switch, so this one is instantiated like a
  // style without a door.
  character->SetFightingStyle(*karate);
  ASSERT_TRUE(character->Model());
  EXPECT_EQ(character->Model()->Name(), "KarateModel") << "the prepared one is used once, then built again";
  EXPECT_TRUE(character->Model()->GetGameObject().ActiveInHierarchy());
}

// Doors are passed in the middle of play: the model made at the start wakes with its
// effects' particles and its place under the character ready, so the pass allocates nothing.
TEST_F(CharacterTest, PassingTheDoorsOfPreparedModelsAllocatesNothing) {
  Place<Door>("doors/karate-door", {0, 0, 5});
  Place<Door>("doors/boxing-door", {0, 0, 15});
  driver.Step(FRAME);
  // The scene's own lists (starts, destroys, the object table's free places) have held a
  // model's worth before, as the game's boot and earlier levels leave them.
  for (const char* model : {"models/karate", "models/boxing"}) {
    // One instance of each model is made and destroyed, with a step to complete the destruction,
    // so the scene's lists have grown before the count begins.
    scene.Destroy(db.Find<engine::Template>(model)->Instantiate(scene, nullptr));
    driver.Step(FRAME);
  }
  std::size_t allocations = 0;
  {
    // The scope takes in both switches and the steps after them, so destroying the replaced karate
    // model is measured too.
    bench::AllocationScope scope;
    character->SetFightingStyle(*karate);
    driver.Step(FRAME);
    character->SetFightingStyle(*boxing);
    driver.Step(FRAME);
    // Read before the scope ends and before the checks below, whose strings could allocate for
    // themselves.
    allocations = scope.Count();
  }
  EXPECT_EQ(allocations, 0u);
  ASSERT_TRUE(character->Model());
  EXPECT_EQ(character->Model()->Name(), "BoxingModel");
  EXPECT_TRUE(Playing(ModelEffect("Transform")));
}

}  // namespace
