// Animator: runs an AnimatorController for one model. It keeps the parameter values (set by
// name or by NameHash id), the current state and how long it has played, and moves between
// states once per frame (AnimationSystem) by the controller's transitions. A renderer poses
// the model from the current state, its time and the parameters. A disabled animator keeps
// its parameters but stays in its state.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/core/name_hash.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {

class AnimationSystem;

class Animator final : public Component {
 public:
  static int32_t StringToHash(std::string_view name) { return NameHash(name); }

  Ref<AnimatorController> Controller() const { return controller_; }
  // Starts over in the new controller's default state, with its default values.
  void SetController(Ref<AnimatorController> controller);

  // Setting or reading a parameter the controller lacks (or of another kind) changes
  // nothing and logs one warning per controller and parameter.
  void SetFloat(std::string_view name, float value) { SetFloat(NameHash(name), value, name); }
  void SetFloat(int32_t id, float value) { SetFloat(id, value, {}); }
  float GetFloat(std::string_view name) { return GetFloat(NameHash(name), name); }
  float GetFloat(int32_t id) { return GetFloat(id, {}); }
  void SetInteger(std::string_view name, int value) { SetInteger(NameHash(name), value, name); }
  void SetInteger(int32_t id, int value) { SetInteger(id, value, {}); }
  int GetInteger(std::string_view name) { return GetInteger(NameHash(name), name); }
  int GetInteger(int32_t id) { return GetInteger(id, {}); }
  void SetBool(std::string_view name, bool value) { SetBool(NameHash(name), value, name); }
  void SetBool(int32_t id, bool value) { SetBool(id, value, {}); }
  bool GetBool(std::string_view name) { return GetBool(NameHash(name), name); }
  bool GetBool(int32_t id) { return GetBool(id, {}); }
  // A trigger stays set until a transition that tests it fires, or until it is reset.
  void SetTrigger(std::string_view name) { SetFlag(NameHash(name), true, name, true); }
  void SetTrigger(int32_t id) { SetFlag(id, true, {}, true); }
  void ResetTrigger(std::string_view name) { SetFlag(NameHash(name), false, name, true); }
  void ResetTrigger(int32_t id) { SetFlag(id, false, {}, true); }

  // The state the model is in; nullptr before the first frame and without a controller.
  const AnimatorState* CurrentState() const;
  const std::string& CurrentStateName() const;
  // Seconds played in the current state, at its speed.
  float StateTime() const { return stateTime_; }
  // Play-throughs of the current state so far (1.5: halfway through the second loop).
  float NormalizedTime() const;
  // The state left by the last transition and how far its blend into the current one has
  // come (1: done, or no transition yet).
  const AnimatorState* PreviousState() const;
  float TransitionProgress() const;

  // Plays `dt` seconds: the state's time runs on, then at most one transition fires.
  void Advance(float dt);
  // Re-reads the controller after it was edited; values and state start over.
  void Rebind();

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<Animator>& type);

 private:
  friend class AnimationSystem;

  struct Value {
    float number = 0.0f;
    int integer = 0;
    bool flag = false;
  };
  struct BoundCondition {
    int parameter;
    AnimatorConditionMode mode;
    float threshold;
  };
  struct BoundTransition {
    const AnimatorTransition* source;
    int from;  // -1: any state
    int to;
    std::vector<BoundCondition> conditions;
  };

  void SetFloat(int32_t id, float value, std::string_view name);
  float GetFloat(int32_t id, std::string_view name);
  void SetInteger(int32_t id, int value, std::string_view name);
  int GetInteger(int32_t id, std::string_view name);
  void SetBool(int32_t id, bool value, std::string_view name);
  bool GetBool(int32_t id, std::string_view name);
  void SetFlag(int32_t id, bool value, std::string_view name, bool trigger);
  void SetTriggerByName(const std::string& name) { SetTrigger(std::string_view(name)); }
  void ResetTriggerByName(const std::string& name) { ResetTrigger(std::string_view(name)); }

  // The parameter's slot when it exists with one of the kinds asked for, else -1 (warned).
  int Slot(int32_t id, std::string_view name, AnimatorParameterType kind, AnimatorParameterType alsoKind);
  void EnsureBound();
  bool Holds(const BoundTransition& transition) const;
  void Enter(int state, const BoundTransition* through);

  Ref<AnimatorController> controller_;
  ObjectHandle bound_;  // the controller the tables below were built from
  bool isBound_ = false;
  bool warnedNoController_ = false;
  std::vector<int32_t> ids_;
  std::vector<Value> values_;
  std::vector<BoundTransition> transitions_;
  std::vector<int> speedParameters_;  // per state, -1 for none
  int defaultState_ = -1;
  int current_ = -1;
  int previous_ = -1;
  float stateTime_ = 0.0f;
  float transitionTime_ = 0.0f;
  float transitionDuration_ = 0.0f;
  AnimationSystem* system_ = nullptr;
};

}  // namespace engine
