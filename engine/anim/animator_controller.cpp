/*
 * Looks up a controller's states and parameters by name, checks the controller for broken
 * references and describes its data types to the reflection system. OnLoaded joins what Problems
 * finds into one message, while Animator uses the same lookups to turn names into indices when it
 * binds. Problems changes nothing, so a controller with faults in its data can still be bound,
 * with the unusable transitions left out there. The controller also remembers which parameter ids
 * have been warned about, a record shared by the animators that use it.
 */
#include "engine/anim/animator_controller.h"

#include <algorithm>

#include "engine/anim/state_behaviour.h"
#include "engine/scene/type_builder.h"

namespace engine {

// The first state of a name wins, so a later one with the same name cannot be reached by name.
// Problems relies on this to find duplicates.
int AnimatorController::StateIndex(const std::string& name) const {
  for (std::size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// The index returned also addresses Animator's values, which are kept in the same order.
int AnimatorController::ParameterIndex(const std::string& name) const {
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    if (parameters[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// Gives -1 both for no name and for a name that is missing or not a float; Animator then plays at
// the state's own speed. Problems tests for the empty name first to tell the cases apart.
int AnimatorController::SpeedParameterIndex(const AnimatorState& state) const {
  if (state.speedParameter.empty()) return -1;
  int p = ParameterIndex(state.speedParameter);
  return p >= 0 && parameters[p].type == AnimatorParameterType::Float ? p : -1;
}

namespace {

// Follows the field that Animator::Holds reads for each mode: If and IfNot read the flag, Equals
// and NotEqual the integer, and Greater and Less a number, converted from the integer for an int.
// Only Problems asks this; Animator binds by name alone.
bool ModeFits(AnimatorConditionMode mode, AnimatorParameterType type) {
  switch (mode) {
    case AnimatorConditionMode::If: return type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
    case AnimatorConditionMode::IfNot: return type == AnimatorParameterType::Bool;
    case AnimatorConditionMode::Greater:
    case AnimatorConditionMode::Less: return type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
    case AnimatorConditionMode::Equals:
    case AnimatorConditionMode::NotEqual: return type == AnimatorParameterType::Int;
  }
  return false;
}

}  // namespace

std::vector<std::string> AnimatorController::Problems() const {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    // An entry is a duplicate when the lookup finds an earlier one: in A, B, A the last A has
    // index 2 but looks up as 0. The first of a name is not reported, so three alike give two
    // reports.
    if (ParameterIndex(parameters[i].name) != static_cast<int>(i)) out.push_back("parameter \"" + parameters[i].name + "\" is listed twice");
  }
  for (std::size_t i = 0; i < states.size(); ++i) {
    const AnimatorState& s = states[i];
    if (StateIndex(s.name) != static_cast<int>(i)) out.push_back("state \"" + s.name + "\" is listed twice");
    if (!s.speedParameter.empty() && SpeedParameterIndex(s) < 0) {
      out.push_back("state \"" + s.name + "\" takes its speed from \"" + s.speedParameter + "\", which is no float parameter");
    }
  }
  for (const AnimatorTransition& t : transitions) {
    // Built once as the start of each message below. The `from` name is left out for an any-state
    // transition, where it has no effect.
    std::string name = "the transition from " + (t.fromAnyState ? std::string("any state") : "\"" + t.from + "\"") +
                       " to \"" + t.to + "\"";
    if (!t.fromAnyState && StateIndex(t.from) < 0) out.push_back(name + " starts at no state of this controller");
    if (StateIndex(t.to) < 0) out.push_back(name + " leads to no state of this controller");
    for (const AnimatorCondition& c : t.conditions) {
      int p = ParameterIndex(c.parameter);
      // The missing case must come first, because the kind check indexes parameters with p.
      if (p < 0) {
        out.push_back(name + " tests \"" + c.parameter + "\", which is no parameter");
      } else if (!ModeFits(c.mode, parameters[p].type)) {
        out.push_back(name + " tests \"" + c.parameter + "\" in a way its kind does not allow");
      }
    }
  }
  // An empty name is allowed: Animator then starts in the first state.
  if (!defaultState.empty() && StateIndex(defaultState) < 0) {
    out.push_back("the default state \"" + defaultState + "\" is no state of this controller");
  }
  return out;
}

// Two problems come out as "first; second", and none as an empty string.
std::string AnimatorController::OnLoaded(const DataSource&) {
  std::string joined;
  for (const std::string& problem : Problems()) joined += (joined.empty() ? "" : "; ") + problem;
  return joined;
}

// True once per id, for a missing parameter and one of the wrong kind alike, so code that asks
// each frame does not fill the log. Asking records the id, so call it only when about to warn.
bool AnimatorController::FirstMissingReport(int32_t id) {
  if (std::find(reportedMissing_.begin(), reportedMissing_.end(), id) != reportedMissing_.end()) return false;
  reportedMissing_.push_back(id);
  return true;
}

// Animator copies all three defaults into its value, but the type decides which one is read.
void AnimatorParameter::Reflect(TypeBuilder<AnimatorParameter>& type) {
  type.Field("name", &AnimatorParameter::name)
      .Field("type", &AnimatorParameter::type)
      .Field("defaultFloat", &AnimatorParameter::defaultFloat)
      .Field("defaultInt", &AnimatorParameter::defaultInt)
      .Field("defaultBool", &AnimatorParameter::defaultBool);
}

// Animator does not read `loop`: its state time runs on past `length` either way.
void AnimatorState::Reflect(TypeBuilder<AnimatorState>& type) {
  type.Field("name", &AnimatorState::name)
      .Field("length", &AnimatorState::length)
      .Field("loop", &AnimatorState::loop)
      .Field("speed", &AnimatorState::speed)
      .Field("speedParameter", &AnimatorState::speedParameter)
      .Field("behaviours", &AnimatorState::behaviours);
}

// If and IfNot ignore the threshold.
void AnimatorCondition::Reflect(TypeBuilder<AnimatorCondition>& type) {
  type.Field("parameter", &AnimatorCondition::parameter)
      .Field("mode", &AnimatorCondition::mode)
      .Field("threshold", &AnimatorCondition::threshold);
}

// exitTime counts play-throughs while duration is in seconds: in a state of 2 s at speed 1, an
// exitTime of 0.75 is reached after 1.5 s. canTransitionToSelf matters only with fromAnyState; a
// transition that names its own state as both ends is not held back by it.
void AnimatorTransition::Reflect(TypeBuilder<AnimatorTransition>& type) {
  type.Field("from", &AnimatorTransition::from)
      .Field("fromAnyState", &AnimatorTransition::fromAnyState)
      .Field("canTransitionToSelf", &AnimatorTransition::canTransitionToSelf)
      .Field("to", &AnimatorTransition::to)
      .Field("conditions", &AnimatorTransition::conditions)
      .Field("hasExitTime", &AnimatorTransition::hasExitTime)
      .Field("exitTime", &AnimatorTransition::exitTime)
      .Field("duration", &AnimatorTransition::duration);
}

void AnimatorController::Reflect(TypeBuilder<AnimatorController>& type) {
  type.Field("parameters", &AnimatorController::parameters)
      .Field("states", &AnimatorController::states)
      .Field("transitions", &AnimatorController::transitions)
      .Field("defaultState", &AnimatorController::defaultState);
}

}  // namespace engine

ENGINE_REGISTER_AS(engine::AnimatorParameter, void, "AnimatorParameter")
ENGINE_REGISTER_AS(engine::AnimatorState, void, "AnimatorState")
ENGINE_REGISTER_AS(engine::AnimatorCondition, void, "AnimatorCondition")
ENGINE_REGISTER_AS(engine::AnimatorTransition, void, "AnimatorTransition")
ENGINE_REGISTER_AS(engine::AnimatorController, engine::Asset, "AnimatorController")

namespace {
using engine::AnimatorConditionMode;
using engine::AnimatorParameterType;
// The variable exists so that its initializer runs the registrations at static initialization. A
// new enumerator needs an entry here and a case in ModeFits, and in Animator's KindName or Holds.
[[maybe_unused]] const bool registeredEnums =
    engine::RegisterEnum<AnimatorParameterType>("AnimatorParameterType", {{"Float", AnimatorParameterType::Float},
                                                                          {"Int", AnimatorParameterType::Int},
                                                                          {"Bool", AnimatorParameterType::Bool},
                                                                          {"Trigger", AnimatorParameterType::Trigger}}) &&
    engine::RegisterEnum<AnimatorConditionMode>("AnimatorConditionMode", {{"If", AnimatorConditionMode::If},
                                                                          {"IfNot", AnimatorConditionMode::IfNot},
                                                                          {"Greater", AnimatorConditionMode::Greater},
                                                                          {"Less", AnimatorConditionMode::Less},
                                                                          {"Equals", AnimatorConditionMode::Equals},
                                                                          {"NotEqual", AnimatorConditionMode::NotEqual}});
}  // namespace
