/*
 * Loads an animator controller from JSON and plays it, then checks how a controller with broken
 * names is reported and how it behaves in play. A small load context resolves asset paths from a
 * map and gathers errors, so the loader runs without files on disk. The loaded or hand-built
 * controller is the fixture's own, which Model() gives to an animator that the frame driver steps.
 * The last test looks up the same types by name in the type registry.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "animator_fixture.h"
#include "engine/anim/state_behaviour.h"
#include "engine/data/data_source.h"
#include "engine/scene/type_builder.h"
#include "engine/types/json.h"
#include "engine/types/value_types.h"

using engine::Animator;

namespace {

// Sets an int parameter to a fixed value when its state is entered.
class SetVariant final : public engine::StateBehaviour {
 public:
  int value = 0;
  void OnStateEnter(Animator& animator) override { animator.SetInteger("Variant", value); }
  static void Reflect(engine::TypeBuilder<SetVariant>& type) { type.Field("value", &SetVariant::value); }
};

}  // namespace

// The registry knows the class by this quoted name, not by its C++ name; the last test looks it up
// that way and checks its base.
ENGINE_REGISTER_AS(SetVariant, engine::StateBehaviour, "TestSetVariant")

namespace {

// Keeps plain pointers to assets the test owns, and collects errors as text so a test can demand
// that there are none.
class MapContext final : public engine::LoadContext {
 public:
  std::map<std::string, engine::Object*> assets;
  std::vector<std::string> errors;
  void Error(std::string message) override { errors.push_back(JsonPath() + ": " + message); }
  engine::ObjectHandle ResolveAsset(std::string_view path, const engine::TypeInfo& expected) override {
    auto it = assets.find(std::string(path));
    // An asset of the wrong type is treated like a missing one: both give the same error and an
    // empty handle.
    if (it == assets.end() || !it->second->Type().IsA(expected)) {
      Error("no asset \"" + std::string(path) + "\"");
      return {};
    }
    return it->second->Handle();
  }
  engine::ObjectHandle ResolveSceneObject(std::string_view, const engine::TypeInfo&) override { return {}; }
};

class AnimatorDataTest : public test::AnimatorTest {};

TEST_F(AnimatorDataTest, AControllerWrittenAsDataRunsWithItsStateBehaviours) {
  SetVariant setTwo;
  setTwo.value = 2;
  MapContext ctx;
  ctx.assets["anim/set-two"] = &setTwo;
  const auto json = engine::Json::parse(R"({
    "parameters": [
      {"name": "Speed", "type": "Float", "defaultFloat": 1},
      {"name": "Variant", "type": "Int"},
      {"name": "Fall", "type": "Trigger"}
    ],
    "states": [
      {"name": "Run", "length": 0.8},
      {"name": "Fall", "length": 1.2, "loop": false, "behaviours": ["anim/set-two"]}
    ],
    "transitions": [
      {"fromAnyState": true, "to": "Fall", "conditions": [{"parameter": "Fall", "mode": "If"}]}
    ],
    "defaultState": "Run"
  })");
  const engine::TypeInfo& type = engine::TypeOf<engine::AnimatorController>();
  // Fills the fixture's controller in place, the same one Model() hands to the animator below.
  engine::LoadRecordFields(type, json, static_cast<engine::Object*>(controller.get()), ctx);
  ASSERT_THAT(ctx.errors, ::testing::IsEmpty());

  Animator& a = Model();
  driver.Step(FRAME);
  EXPECT_EQ(a.CurrentStateName(), "Run");
  // Nothing has set Speed, so the 1 can only come from defaultFloat in the data.
  EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 1.0f);
  a.SetTrigger("Fall");
  driver.Step(FRAME);
  EXPECT_EQ(a.CurrentStateName(), "Fall");
  EXPECT_FALSE(a.CurrentState()->loop);
  // Entering Fall ran setTwo's OnStateEnter, which wrote its value of 2; no other code here sets
  // Variant.
  EXPECT_EQ(a.GetInteger("Variant"), 2);
}

TEST_F(AnimatorDataTest, BrokenNamesAreReportedOnLoadAndSkippedInPlay) {
  using engine::AnimatorConditionMode;
  using engine::AnimatorParameterType;
  controller->parameters = {test::Param("Go", AnimatorParameterType::Trigger),
                            test::Param("Speed", AnimatorParameterType::Float)};
  controller->states = {test::State("Idle"), test::State("Run")};
  // Go exists but is a trigger, and a state's speed needs a float parameter.
  controller->states[1].speedParameter = "Go";
  // Each transition breaks one rule: an unknown target, an unknown parameter, Equals on a float,
  // and an unknown starting state.
  controller->transitions = {test::Transition("Idle", "Jump", {test::When("Go")}),
                             test::Transition("Idle", "Run", {test::When("Went")}),
                             test::Transition("Idle", "Run", {test::When("Speed", AnimatorConditionMode::Equals, 1)}),
                             test::Transition("Walk", "Idle")};
  controller->defaultState = "Stand";
  // The order matters to ElementsAre: problems of states come first, then those of transitions in
  // list order, then the default state.
  EXPECT_THAT(controller->Problems(),
              ::testing::ElementsAre("state \"Run\" takes its speed from \"Go\", which is no float parameter",
                                     "the transition from \"Idle\" to \"Jump\" leads to no state of this controller",
                                     "the transition from \"Idle\" to \"Run\" tests \"Went\", which is no parameter",
                                     "the transition from \"Idle\" to \"Run\" tests \"Speed\" in a way its kind does "
                                     "not allow",
                                     "the transition from \"Walk\" to \"Idle\" starts at no state of this controller",
                                     "the default state \"Stand\" is no state of this controller"));
  // Loading reports them all as the file's problem.
  std::string reported = controller->OnLoaded(engine::MemorySource());
  EXPECT_NE(reported.find("the default state \"Stand\" is no state of this controller"), std::string::npos);
  // Six problems joined into one text have five separators; no message holds a semicolon of its
  // own.
  EXPECT_EQ(std::count(reported.begin(), reported.end(), ';'), 5);

  Animator& a = Model();
  a.SetTrigger("Go");
  a.SetFloat("Speed", 1.0f);
  driver.Run(3, FRAME);
  // Go is set and Speed equals 1, yet neither the transition to the missing Jump nor the Equals
  // test on a float is taken. With no state called Stand, the animator is in Idle, the first in
  // the list.
  EXPECT_EQ(a.CurrentStateName(), "Idle");
}

TEST_F(AnimatorDataTest, TheAnimationTypesAreRegistered) {
  const engine::TypeInfo* animator = engine::TypeRegistry::Find("Animator");
  ASSERT_NE(animator, nullptr);
  EXPECT_NE(animator->FindField("controller"), nullptr);
  // SetTrigger takes a name or an id, so the argument type picks out the overload that takes a
  // string.
  EXPECT_NE(animator->FindOperation("SetTrigger", &engine::ValueTypeOf<std::string>()), nullptr);
  const engine::TypeInfo* behaviour = engine::TypeRegistry::Find("StateBehaviour");
  ASSERT_NE(behaviour, nullptr);
  EXPECT_TRUE(behaviour->IsAbstract());
  EXPECT_TRUE(engine::TypeRegistry::Find("TestSetVariant")->IsA(*behaviour));
}

}  // namespace
