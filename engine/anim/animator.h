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

class Animator final : public Component {
 public:
  static int32_t StringToHash(std::string_view name) { return NameHash(name); }

  Ref<AnimatorController> Controller() const { return controller_; }
  // Starts over in the new controller's default state, with its default values.
  void SetController(Ref<AnimatorController> controller);

  // Setting or reading a parameter the controller lacks (or of another kind) changes
  // nothing and logs one warning per controller and parameter.
  void SetFloat(std::string_view name, float value) { Write(NameHash(name), name, FLOAT, &Value::number, value); }
  void SetFloat(int32_t id, float value) { Write(id, {}, FLOAT, &Value::number, value); }
  float GetFloat(std::string_view name) { return Read(NameHash(name), name, FLOAT, &Value::number); }
  float GetFloat(int32_t id) { return Read(id, {}, FLOAT, &Value::number); }
  void SetInteger(std::string_view name, int value) { Write(NameHash(name), name, INT, &Value::integer, value); }
  void SetInteger(int32_t id, int value) { Write(id, {}, INT, &Value::integer, value); }
  int GetInteger(std::string_view name) { return Read(NameHash(name), name, INT, &Value::integer); }
  int GetInteger(int32_t id) { return Read(id, {}, INT, &Value::integer); }
  void SetBool(std::string_view name, bool value) { Write(NameHash(name), name, BOOL, &Value::flag, value); }
  void SetBool(int32_t id, bool value) { Write(id, {}, BOOL, &Value::flag, value); }
  // Also reads whether a trigger is set.
  bool GetBool(std::string_view name) { return Read(NameHash(name), name, BOOL, &Value::flag); }
  bool GetBool(int32_t id) { return Read(id, {}, BOOL, &Value::flag); }
  // A trigger stays set until a transition that tests it fires, or until it is reset.
  void SetTrigger(std::string_view name) { Write(NameHash(name), name, TRIGGER, &Value::flag, true); }
  void SetTrigger(int32_t id) { Write(id, {}, TRIGGER, &Value::flag, true); }
  void ResetTrigger(std::string_view name) { Write(NameHash(name), name, TRIGGER, &Value::flag, false); }
  void ResetTrigger(int32_t id) { Write(id, {}, TRIGGER, &Value::flag, false); }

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
  struct Value {
    float number = 0.0f;
    int integer = 0;
    bool flag = false;
  };
  struct BoundCondition {
    int parameter;
    AnimatorParameterType type;
    AnimatorConditionMode mode;
    float threshold;
  };
  struct BoundTransition {
    const AnimatorTransition* source;
    int from;  // -1: any state
    int to;
    std::vector<BoundCondition> conditions;
  };

  static constexpr AnimatorParameterType FLOAT = AnimatorParameterType::Float;
  static constexpr AnimatorParameterType INT = AnimatorParameterType::Int;
  static constexpr AnimatorParameterType BOOL = AnimatorParameterType::Bool;
  static constexpr AnimatorParameterType TRIGGER = AnimatorParameterType::Trigger;

  template <class V>
  void Write(int32_t id, std::string_view name, AnimatorParameterType kind, V Value::*field, V value) {
    if (Value* v = Find(id, name, kind)) v->*field = value;
  }
  template <class V>
  V Read(int32_t id, std::string_view name, AnimatorParameterType kind, V Value::*field) {
    Value* v = Find(id, name, kind);
    return v ? v->*field : V{};
  }
  void SetTriggerByName(const std::string& name) { SetTrigger(std::string_view(name)); }
  void ResetTriggerByName(const std::string& name) { ResetTrigger(std::string_view(name)); }

  // The parameter's value when it exists with that kind (a bool read also takes a
  // trigger); nullptr, with a warning, when not.
  Value* Find(int32_t id, std::string_view name, AnimatorParameterType kind);
  // The parameter's index by its id, from the table; -1 for none.
  int IndexOf(int32_t id) const;
  void EnsureBound();
  bool Holds(const BoundTransition& transition) const;
  void Enter(int state, const BoundTransition* through);

  Ref<AnimatorController> controller_;
  ObjectHandle bound_;  // the controller the tables below were built from
  bool isBound_ = false;
  bool warnedNoController_ = false;
  struct Slot {
    int32_t id = 0;
    int index = -1;  // -1: empty
  };
  // Open addressing by the id's low bits, at most half full; the first parameter of a name
  // holds it, as the controller's own lookups do.
  std::vector<Slot> table_;
  std::vector<Value> values_;
  std::vector<BoundTransition> transitions_;
  std::vector<int> speedParameters_;  // per state, -1 for none
  int defaultState_ = -1;
  int current_ = -1;
  int previous_ = -1;
  float stateTime_ = 0.0f;
  float transitionTime_ = 0.0f;
  float transitionDuration_ = 0.0f;
};

}  // namespace engine
