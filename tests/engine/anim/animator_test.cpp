/*
 * Plays small state machines one fixed frame at a time and checks which state the animator is in,
 * what its parameters hold and what was logged. Tests fill in the shared controller, make an
 * animator with Model(), and step once so that the default state is entered before they set
 * parameters. A change to a parameter moves the state only at a later step. The groups cover
 * triggers and any-state transitions, each kind of condition, and then entry behaviours,
 * allocations, speed and blending.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "animator_fixture.h"
#include "bench/support/alloc_counter.h"
#include "engine/anim/state_behaviour.h"
#include "engine/core/log.h"
#include "engine/scene/type_builder.h"

using engine::Animator;
using engine::AnimatorConditionMode;
using engine::AnimatorParameterType;
using test::Param;
using test::State;
using test::Transition;
using test::When;

namespace {

// Steps an int parameter through 0, 1, 2 on every entry of its state.
class CountEntries final : public engine::StateBehaviour {
 public:
  std::string parameter = "Variant";
  int entries = 0;
  void OnStateEnter(Animator& animator) override {
    ++entries;
    // Wraps at 3, so a parameter at 2 goes back to 0. It reads the animator's current value, so
    // several calls in one entry add up.
    animator.SetInteger(parameter, (animator.GetInteger(parameter) + 1) % 3);
  }
  static void Reflect(engine::TypeBuilder<CountEntries>& type) { type.Field("parameter", &CountEntries::parameter); }
};

}  // namespace

ENGINE_REGISTER_AS(CountEntries, engine::StateBehaviour, "TestCountEntries")

namespace {

// Idle leads to Attack by trigger, while Spin and Lose can be reached from any state. Attack and
// Spin return to Idle by themselves; Lose has no way out of its own.
class AnimatorStateTest : public test::AnimatorTest {
 protected:
  void SetUp() override {
    controller->parameters = {Param("Attack", AnimatorParameterType::Trigger), Param("Spin", AnimatorParameterType::Trigger),
                              Param("Speed", AnimatorParameterType::Float), Param("Variant", AnimatorParameterType::Int),
                              Param("LoseStat", AnimatorParameterType::Bool)};
    controller->states = {State("Idle"), State("Attack", 0.5f), State("Spin", 0.5f), State("Lose")};
    controller->transitions = {Transition("Idle", "Attack", {When("Attack")}),
                               Transition("*", "Spin", {When("Spin")}),
                               Transition("*", "Lose", {When("LoseStat")})};
    for (const char* from : {"Attack", "Spin"}) {
      auto back = Transition(from, "Idle");
      // These have no condition, so the exit time alone decides: the state is left once it has
      // played through, after 0.5 s or five frames.
      back.hasExitTime = true;
      controller->transitions.push_back(back);
    }
  }
};

TEST_F(AnimatorStateTest, ATriggerFiresOneTransitionAndIsUsedUp) {
  Animator& a = Model();
  driver.Step(FRAME);
  EXPECT_EQ(a.CurrentStateName(), "Idle");
  a.SetTrigger("Attack");
  // A trigger is a flag, not a count: setting it twice before a step still gives one transition.
  // The ten idle frames at the end would show a second one.
  a.SetTrigger("Attack");
  EXPECT_TRUE(a.GetBool("Attack"));
  driver.Step(FRAME);
  EXPECT_EQ(a.CurrentStateName(), "Attack");
  EXPECT_FALSE(a.GetBool("Attack"));
  driver.Run(5, FRAME);  // 0.5 s: played through, back to idle, and it stays there
  EXPECT_EQ(a.CurrentStateName(), "Idle");
  driver.Run(10, FRAME);
  EXPECT_EQ(a.CurrentStateName(), "Idle");
}

TEST_F(AnimatorStateTest, ATriggerNoTransitionTestsYetWaitsForOne) {
  Animator& a = Model();
  driver.Step(FRAME);
  a.SetTrigger("Attack");
  driver.Step(FRAME);
  ASSERT_EQ(a.CurrentStateName(), "Attack");
  a.SetTrigger("Attack");  // Attack has no way to itself: the trigger stays set
  driver.Run(5, FRAME);
  EXPECT_EQ(a.CurrentStateName(), "Idle");
  EXPECT_TRUE(a.GetBool("Attack"));
  // The trigger left over from the time in Attack is taken one step after the return to Idle, not
  // in the same step.
  driver.Step(FRAME);
  EXPECT_EQ(a.CurrentStateName(), "Attack");
  a.ResetTrigger("Attack");
  // Five steps play Attack through and the sixth is spent in Idle, where a trigger still set would
  // start Attack again.
  driver.Run(6, FRAME);
  EXPECT_EQ(a.CurrentStateName(), "Idle");
}

TEST_F(AnimatorStateTest, AnyStateTransitionsComeFirstAndDoNotRestartTheirOwnState) {
  Animator& a = Model();
  driver.Step(FRAME);
  a.SetTrigger("Attack");
  a.SetTrigger("Spin");
  driver.Step(FRAME);
  // Both triggers are set and Idle to Attack stands earlier in the list, yet the any-state
  // transition wins. Only the trigger of the transition taken is used up, so Attack stays set.
  EXPECT_EQ(a.CurrentStateName(), "Spin");
  EXPECT_TRUE(a.GetBool("Attack"));
  a.SetBool("LoseStat", true);
  driver.Step(FRAME);
  EXPECT_EQ(a.CurrentStateName(), "Lose");
  float time = a.StateTime();
  driver.Run(3, FRAME);  // LoseStat stays true, but Lose is not entered again
  EXPECT_EQ(a.CurrentStateName(), "Lose");
  // Entering Lose again on each frame would keep the time at its starting value, so a growing time
  // shows that the state ran on.
  EXPECT_GT(a.StateTime(), time);
}

TEST_F(AnimatorStateTest, AParameterTheControllerLacksWarnsOncePerControllerAndChangesNothing) {
  Animator& first = Model("first");
  Animator& second = Model("second");
  driver.Step(FRAME);
  first.SetFloat("Speed", 0.5f);
  // Capture starts after the valid calls, so only what follows is counted.
  engine::LogCapture log;
  for (Animator* a : {&first, &second}) {
    a->SetFloat("Sped", 2.0f);
    a->SetFloat(Animator::StringToHash("Sped"), 2.0f);
    a->SetTrigger("Atack");
    a->SetTrigger("Atack");
  }
  driver.Run(3, FRAME);
  // Eight bad calls give two warnings, one for each unknown name. The count is kept per
  // controller, so the second animator adds none, and setting by name or by id counts as the same
  // parameter.
  EXPECT_EQ(log.Entries().size(), 2u);
  EXPECT_EQ(log.CountContaining("\"Sped\""), 1);
  EXPECT_EQ(log.CountContaining("\"Atack\""), 1);
  for (const auto& e : log.Entries()) EXPECT_EQ(e.level, engine::LogLevel::Warning);
  EXPECT_FLOAT_EQ(first.GetFloat("Speed"), 0.5f);
  EXPECT_FALSE(first.GetBool("Attack"));
  EXPECT_EQ(first.CurrentStateName(), "Idle");
  EXPECT_EQ(second.CurrentStateName(), "Idle");

  // The wrong kind counts as missing too.
  first.SetFloat("Variant", 1.0f);
  first.SetFloat("Variant", 1.0f);
  // One more warning for the two calls: Variant exists, but as an int, so setting it as a float
  // changes nothing.
  EXPECT_EQ(log.Entries().size(), 3u);
  EXPECT_EQ(first.GetInteger("Variant"), 0);
}

TEST_F(AnimatorStateTest, ParametersByNameAndByIdAreTheSame) {
  Animator& a = Model();
  a.SetFloat(Animator::StringToHash("Speed"), 0.75f);
  EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 0.75f);
  a.SetInteger("Variant", 2);
  // NameHash and StringToHash give ids that work alike, so either can stand in for the name.
  EXPECT_EQ(a.GetInteger(engine::NameHash("Variant")), 2);
  a.SetBool(Animator::StringToHash("LoseStat"), true);
  EXPECT_TRUE(a.GetBool("LoseStat"));
  a.SetTrigger(Animator::StringToHash("Spin"));
  EXPECT_TRUE(a.GetBool("Spin"));
}

TEST_F(AnimatorStateTest, ADisabledAnimatorKeepsItsParametersButHoldsItsState) {
  Animator& a = Model();
  driver.Step(FRAME);
  a.SetEnabled(false);
  a.SetTrigger("Attack");
  // The trigger is stored while the animator is disabled but no transition is looked at, so it is
  // still there to fire on the first step after enabling.
  driver.Run(5, FRAME);
  EXPECT_EQ(a.CurrentStateName(), "Idle");
  EXPECT_TRUE(a.GetBool("Attack"));
  a.SetEnabled(true);
  driver.Step(FRAME);
  EXPECT_EQ(a.CurrentStateName(), "Attack");
}

struct ConditionCase {
  const char* name;
  AnimatorParameterType type;
  AnimatorConditionMode mode;
  // Compared only by the number modes; the rows for If and IfNot leave it at 0.
  float threshold;
  float value;  // set as float, int or bool (non-zero) by type
  bool fires;
};

// Takes WithParamInterface rather than TestWithParam because AnimatorTest already derives from
// testing::Test, which must not be inherited twice.
class AnimatorConditionTest : public test::AnimatorTest, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(AnimatorConditionTest, TheTransitionFiresExactlyWhenItsConditionHolds) {
  const ConditionCase& c = GetParam();
  controller->parameters = {Param("P", c.type)};
  controller->states = {State("From"), State("To")};
  // To has no way out, so the final check holds whichever step the transition fires in.
  // IntNotEqual needs this: an int that starts at 0 already differs from 2 before the value is
  // set.
  controller->transitions = {Transition("From", "To", {When("P", c.mode, c.threshold)})};
  Animator& a = Model();
  driver.Step(FRAME);
  if (c.type == AnimatorParameterType::Float) a.SetFloat("P", c.value);
  if (c.type == AnimatorParameterType::Int) a.SetInteger("P", static_cast<int>(c.value));
  if (c.type == AnimatorParameterType::Bool) a.SetBool("P", c.value != 0.0f);
  driver.Step(FRAME);
  EXPECT_EQ(a.CurrentStateName(), c.fires ? "To" : "From");
}

using T = AnimatorParameterType;
using M = AnimatorConditionMode;
// Greater is strict, as the row with 0.5 against 0.5 shows. The lambda turns each row's name into
// part of the test's name, so names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Conditions, AnimatorConditionTest,
    ::testing::Values(ConditionCase{"FloatAbove", T::Float, M::Greater, 0.5f, 0.6f, true},
                      ConditionCase{"FloatAtIsNotAbove", T::Float, M::Greater, 0.5f, 0.5f, false},
                      ConditionCase{"FloatBelow", T::Float, M::Less, 0.1f, 0.0f, true},
                      ConditionCase{"FloatNotBelow", T::Float, M::Less, 0.1f, 0.2f, false},
                      ConditionCase{"IntEquals", T::Int, M::Equals, 2.0f, 2.0f, true},
                      ConditionCase{"IntDiffers", T::Int, M::Equals, 2.0f, 3.0f, false},
                      ConditionCase{"IntNotEqual", T::Int, M::NotEqual, 2.0f, 3.0f, true},
                      ConditionCase{"IntAbove", T::Int, M::Greater, 1.0f, 2.0f, true},
                      ConditionCase{"BoolSet", T::Bool, M::If, 0.0f, 1.0f, true},
                      ConditionCase{"BoolClearIfNot", T::Bool, M::IfNot, 0.0f, 0.0f, true},
                      ConditionCase{"BoolSetIfNot", T::Bool, M::IfNot, 0.0f, 1.0f, false}),
    [](const auto& test) { return std::string(test.param.name); });

class AnimatorBehaviourTest : public test::AnimatorTest {};

TEST_F(AnimatorBehaviourTest, StateEntryBehavioursRunOnEveryEntryIncludingTheFirst) {
  CountEntries counter;
  controller->parameters = {Param("Variant", AnimatorParameterType::Int), Param("Go", AnimatorParameterType::Trigger)};
  controller->states = {State("Idle"), State("Wave", 0.2f)};
  // The same behaviour is listed twice and runs twice per entry: the first step takes Variant from
  // 0 to 1 to 2, with two entries counted.
  controller->states[0].behaviours = {&counter, &counter};
  controller->transitions = {Transition("Idle", "Wave", {When("Go")})};
  auto back = Transition("Wave", "Idle");
  back.hasExitTime = true;
  controller->transitions.push_back(back);
  Animator& a = Model();

  driver.Step(FRAME);
  EXPECT_EQ(counter.entries, 2);
  EXPECT_EQ(a.GetInteger("Variant"), 2);
  a.SetTrigger("Go");
  driver.Run(4, FRAME);  // into Wave, played through, back into Idle
  EXPECT_EQ(a.CurrentStateName(), "Idle");
  EXPECT_EQ(counter.entries, 4);
  EXPECT_EQ(a.GetInteger("Variant"), 1);  // 2 → 0 → 1
}

// Characters and enemies set parameters by name and by id every frame and pass through states
// with entry behaviours; none of it allocates once the animator has its controller, however
// many parameters it has.
TEST_F(AnimatorBehaviourTest, LookupsAndStateEntriesAllocateNothing) {
  CountEntries counter;
  constexpr int PARAMETERS = 40;
  // The names are built and kept here because making strings may allocate, which must not happen
  // inside the measured part.
  std::vector<std::string> names;
  for (int i = 0; i < PARAMETERS; ++i) {
    names.push_back("P" + std::to_string(i));
    controller->parameters.push_back(Param(names.back(), AnimatorParameterType::Int));
  }
  controller->parameters.push_back(Param("Variant", AnimatorParameterType::Int));
  controller->parameters.push_back(Param("Go", AnimatorParameterType::Trigger));
  controller->states = {State("Idle"), State("Wave", 0.2f)};
  controller->states[1].behaviours = {&counter};
  controller->transitions = {Transition("Idle", "Wave", {When("Go")})};
  auto back = Transition("Wave", "Idle");
  back.hasExitTime = true;
  controller->transitions.push_back(back);
  Animator& a = Model();
  // Enters Idle before counting starts, so the cost of setting up the animator is left out.
  driver.Step(FRAME);

  std::size_t allocations = 0;
  {
    bench::AllocationScope scope;
    for (int round = 0; round < 3; ++round) {
      // Each parameter gets its own value, so a mix-up between two of them would show. After the
      // last round, 2, P7 holds 7 * 10 + 2 = 72.
      for (int i = 0; i < PARAMETERS; ++i) a.SetInteger(Animator::StringToHash(names[i]), i * 10 + round);
      a.SetTrigger("Go");
      // One step enters Wave, two play its 0.2 s and lead back to Idle, and one is to spare, so
      // each round enters Wave once.
      driver.Run(4, FRAME);
    }
    // Read inside the block but checked after it, so that the test macros add nothing to the
    // count.
    allocations = scope.Count();
  }
  EXPECT_EQ(allocations, 0u);
  EXPECT_EQ(counter.entries, 3);
  for (int i = 0; i < PARAMETERS; ++i) EXPECT_EQ(a.GetInteger(names[i]), i * 10 + 2) << names[i];
}

TEST_F(AnimatorBehaviourTest, ASpeedParameterScalesTheStateAndTransitionsReportTheirBlend) {
  controller->parameters = {Param("ActionSpeedMultiplier", AnimatorParameterType::Float),
                            Param("Go", AnimatorParameterType::Trigger)};
  controller->states = {State("Run"), State("Attack", 1.0f)};
  controller->states[1].speedParameter = "ActionSpeedMultiplier";
  auto go = Transition("Run", "Attack", {When("Go")});
  go.duration = 0.2f;
  auto back = Transition("Attack", "Run");
  back.hasExitTime = true;
  controller->transitions = {go, back};
  Animator& a = Model();
  driver.Step(FRAME);
  a.SetFloat("ActionSpeedMultiplier", 2.0f);
  a.SetTrigger("Go");
  driver.Step(FRAME);
  ASSERT_EQ(a.CurrentStateName(), "Attack");
  EXPECT_EQ(a.PreviousState()->name, "Run");
  EXPECT_FLOAT_EQ(a.TransitionProgress(), 0.0f);
  driver.Step(FRAME);
  // One frame of 0.1 s is half of the 0.2 s blend, while the state has moved on by 0.1 * 2 = 0.2
  // of its 1 s length. The speed parameter scales the state but not the blend.
  EXPECT_NEAR(a.TransitionProgress(), 0.5f, 1e-5f);
  EXPECT_NEAR(a.NormalizedTime(), 0.2f, 1e-5f);
  driver.Run(4, FRAME);  // 0.5 s at double speed plays the whole second
  EXPECT_EQ(a.CurrentStateName(), "Run");
}

TEST_F(AnimatorBehaviourTest, WithoutAControllerItWarnsOnceAndHasNoState) {
  // Adds the component directly, since Model() would give it a controller.
  auto& a = driver.GetScene().CreateObject("bare").AddComponent<Animator>();
  engine::LogCapture log;
  a.SetFloat("Speed", 1.0f);
  a.SetTrigger("Attack");
  driver.Run(2, FRAME);
  // Two different names and two steps still make one warning: without a controller the warning is
  // not given per parameter.
  EXPECT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(a.CurrentState(), nullptr);
  EXPECT_EQ(a.CurrentStateName(), "");
}

}  // namespace
