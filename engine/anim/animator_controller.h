// AnimatorController: an animation controller as designer data. Named parameters (float,
// int, bool, trigger), states, transitions on parameter conditions, and the behaviours that
// run when a state is entered. Many animators share one controller; each keeps its own
// parameter values and current state.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/asset.h"
#include "engine/scene/ref.h"

namespace engine {

class StateBehaviour;
template <class T>
class TypeBuilder;

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0.0f;
  int defaultInt = 0;
  bool defaultBool = false;

  bool operator==(const AnimatorParameter&) const = default;
  static void Reflect(TypeBuilder<AnimatorParameter>& type);
};

struct AnimatorState {
  std::string name;
  float length = 1.0f;  // seconds of one play-through at speed 1
  bool loop = true;
  float speed = 1.0f;
  std::string speedParameter;  // a float parameter that multiplies the speed; empty for none
  std::vector<Ref<StateBehaviour>> behaviours;  // told, in order, when the state is entered

  bool operator==(const AnimatorState&) const = default;
  static void Reflect(TypeBuilder<AnimatorState>& type);
};

enum class AnimatorConditionMode {
  If,        // a bool or trigger is set
  IfNot,     // a bool is clear
  Greater,   // a float or int is above the threshold
  Less,      // a float or int is below the threshold
  Equals,    // an int equals the threshold
  NotEqual,  // an int differs from the threshold
};

struct AnimatorCondition {
  std::string parameter;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0.0f;

  bool operator==(const AnimatorCondition&) const = default;
  static void Reflect(TypeBuilder<AnimatorCondition>& type);
};

struct AnimatorTransition {
  std::string from;           // a state's name; ignored with fromAnyState
  bool fromAnyState = false;  // taken from whatever state is current
  bool canTransitionToSelf = false;  // for fromAnyState: may restart the state it leads to
  std::string to;
  std::vector<AnimatorCondition> conditions;  // all must hold; triggers among them are used up
  bool hasExitTime = false;  // also waits until the state has played `exitTime` of its length
  float exitTime = 1.0f;
  float duration = 0.0f;  // seconds a renderer blends from the previous state

  bool operator==(const AnimatorTransition&) const = default;
  static void Reflect(TypeBuilder<AnimatorTransition>& type);
};

class AnimatorController final : public Asset {
 public:
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;  // any-state transitions are tried first
  std::string defaultState;  // empty: the first state

  // What is wrong with the controller's names and kinds, one line each; empty when sound.
  // Animators skip what is broken (a transition to no state never fires).
  std::vector<std::string> Problems() const;
  // Reports the problems as the file's own, so validation lists them.
  std::string OnLoaded(const DataSource& source) override;

  int StateIndex(const std::string& name) const;
  int ParameterIndex(const std::string& name) const;
  // The float parameter that scales the state's speed; -1 for none, a missing one or one of
  // another kind.
  int SpeedParameterIndex(const AnimatorState& state) const;

  // True the first time a parameter id is reported missing, so animators sharing the
  // controller warn once for it.
  bool FirstMissingReport(int32_t id);

  static void Reflect(TypeBuilder<AnimatorController>& type);

 private:
  std::vector<int32_t> reportedMissing_;
};

}  // namespace engine
