/*
 * Turns a controller's named states, parameters and transitions into index tables and runs one
 * animator's state machine on them. EnsureBound builds the tables; parameter access (through Find)
 * and Advance both call it first, so a changed controller handle is picked up on the next use.
 * Advance moves time on, asks Holds about the candidate transitions and hands the first match to
 * Enter, which switches state and runs the state's behaviours. Edits inside the same controller
 * need Rebind, because the tables keep indices and pointers into its lists.
 */
#include "engine/anim/animator.h"

#include <algorithm>

#include "engine/anim/animation_system.h"
#include "engine/anim/state_behaviour.h"
#include "engine/core/log.h"
#include "engine/frame/module_membership.h"
#include "engine/scene/type_builder.h"

namespace engine {

namespace {

const char* KindName(AnimatorParameterType kind) {
  switch (kind) {
    case AnimatorParameterType::Float: return "float";
    case AnimatorParameterType::Int: return "int";
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Trigger: return "trigger";
  }
  return "?";
}

}  // namespace

void Animator::SetController(Ref<AnimatorController> controller) {
  controller_ = controller;
  // Runs even when the same controller is set again, so that too restarts the state and resets the
  // values.
  Rebind();
}

void Animator::Rebind() {
  // Forces a rebuild although the handle is unchanged, which EnsureBound would otherwise take as
  // up to date.
  isBound_ = false;
  EnsureBound();
}

void Animator::EnsureBound() {
  if (isBound_ && bound_ == controller_.Handle()) return;
  // Set before the null check, so an animator without a controller does not clear its tables again
  // on each call.
  isBound_ = true;
  bound_ = controller_.Handle();
  table_.clear();
  values_.clear();
  transitions_.clear();
  speedParameters_.clear();
  current_ = previous_ = defaultState_ = -1;
  stateTime_ = transitionTime_ = transitionDuration_ = 0.0f;
  AnimatorController* c = controller_.Get();
  if (!c) return;
  // A power of two lets a mask stand in for modulo. Three parameters ask for at least 6 slots and
  // get 8; no parameters leave one empty slot, enough to end a search.
  std::size_t slots = 1;
  while (slots < 2 * c->parameters.size()) slots *= 2;
  table_.resize(slots);
  for (std::size_t i = 0; i < c->parameters.size(); ++i) {
    const AnimatorParameter& p = c->parameters[i];
    const int32_t id = NameHash(p.name);
    if (IndexOf(id) < 0) {
      std::size_t at = static_cast<uint32_t>(id) & (slots - 1);
      while (table_[at].index >= 0) at = (at + 1) & (slots - 1);
      table_[at] = {id, static_cast<int>(i)};
    }
    // Pushed for repeated names too, so values_ keeps the same indices as the controller's
    // parameters. A trigger starts unset whatever its defaultBool says.
    values_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool && p.type == AnimatorParameterType::Bool});
  }
  // Broken names were reported when the controller was loaded; here they are skipped.
  for (const AnimatorState& s : c->states) speedParameters_.push_back(c->SpeedParameterIndex(s));
  for (const AnimatorTransition& t : c->transitions) {
    BoundTransition bound{&t, t.fromAnyState ? -1 : c->StateIndex(t.from), c->StateIndex(t.to), {}};
    bool ok = bound.to >= 0 && (t.fromAnyState || bound.from >= 0);
    for (const AnimatorCondition& condition : t.conditions) {
      int p = c->ParameterIndex(condition.parameter);
      if (p < 0) {
        // One unknown parameter drops the whole transition; leaving out just that condition would
        // let it fire more readily than was asked.
        ok = false;
        continue;
      }
      bound.conditions.push_back({p, c->parameters[p].type, condition.mode, condition.threshold});
    }
    if (ok) transitions_.push_back(std::move(bound));
  }
  // An empty or unknown name falls back to state 0, as max lifts StateIndex's -1 to 0. Only a
  // controller without states ends at -1, which makes Advance do nothing.
  defaultState_ = c->defaultState.empty() ? 0 : std::max(c->StateIndex(c->defaultState), 0);
  if (c->states.empty()) defaultState_ = -1;
}

// Binding comes first, so parameters can be set before the first Advance. The id alone decides the
// lookup; the name only serves the warning text.
Animator::Value* Animator::Find(int32_t id, std::string_view name, AnimatorParameterType kind) {
  EnsureBound();
  AnimatorController* c = controller_.Get();
  auto described = [&] {
    return name.empty() ? "parameter #" + std::to_string(id) : "parameter \"" + std::string(name) + "\"";
  };
  if (!c) {
    if (!warnedNoController_) {
      warnedNoController_ = true;
      Log::Warning("Animator on \"" + Name() + "\" has no controller; " + described() + " is ignored");
    }
    return nullptr;
  }
  const int i = IndexOf(id);
  if (i >= 0) {
    AnimatorParameterType type = c->parameters[i].type;
    if (type == kind || (kind == BOOL && type == TRIGGER)) return &values_[i];
    if (c->FirstMissingReport(id)) {
      Log::Warning("Animator on \"" + Name() + "\": " + described() + " of controller \"" + c->Path() + "\" is a " +
                   KindName(type) + ", not a " + KindName(kind));
    }
    return nullptr;
  }
  if (c->FirstMissingReport(id)) {
    Log::Warning("Animator on \"" + Name() + "\": controller \"" + c->Path() + "\" has no " + KindName(kind) + " " +
                 described());
  }
  return nullptr;
}

int Animator::IndexOf(int32_t id) const {
  if (table_.empty()) return -1;
  const std::size_t mask = table_.size() - 1;
  // Probes slot by slot until the id or an empty slot turns up; the half-empty table guarantees an
  // end. With 8 slots, id 13 starts at slot 5.
  for (std::size_t at = static_cast<uint32_t>(id) & mask;; at = (at + 1) & mask) {
    if (table_[at].index < 0) return -1;
    if (table_[at].id == id) return table_[at].index;
  }
}

const AnimatorState* Animator::CurrentState() const {
  const AnimatorController* c = controller_.Get();
  if (!c || current_ < 0 || current_ >= static_cast<int>(c->states.size())) return nullptr;
  return &c->states[current_];
}

const AnimatorState* Animator::PreviousState() const {
  const AnimatorController* c = controller_.Get();
  if (!c || previous_ < 0 || previous_ >= static_cast<int>(c->states.size())) return nullptr;
  return &c->states[previous_];
}

const std::string& Animator::CurrentStateName() const {
  // Static, because the returned reference must outlive the call.
  static const std::string NONE;
  const AnimatorState* s = CurrentState();
  return s ? s->name : NONE;
}

float Animator::NormalizedTime() const {
  const AnimatorState* s = CurrentState();
  // A state of zero length stays at 0, so an exit time above 0 is not reached in it.
  return s && s->length > 0.0f ? stateTime_ / s->length : 0.0f;
}

float Animator::TransitionProgress() const {
  return transitionDuration_ > 0.0f ? std::min(transitionTime_ / transitionDuration_, 1.0f) : 1.0f;
}

// Every condition must pass; with no conditions and no exit time the transition holds at once.
bool Animator::Holds(const BoundTransition& t) const {
  if (t.source->hasExitTime && NormalizedTime() < t.source->exitTime) return false;
  for (const BoundCondition& c : t.conditions) {
    const Value& v = values_[c.parameter];
    float number = c.type == AnimatorParameterType::Int ? static_cast<float>(v.integer) : v.number;
    switch (c.mode) {
      case AnimatorConditionMode::If:
        if (!v.flag) return false;
        break;
      case AnimatorConditionMode::IfNot:
        if (v.flag) return false;
        break;
      case AnimatorConditionMode::Greater:
        if (!(number > c.threshold)) return false;
        break;
      case AnimatorConditionMode::Less:
        if (!(number < c.threshold)) return false;
        break;
      case AnimatorConditionMode::Equals:
        // The threshold loses its fraction here: 2.9 tests for 2.
        if (v.integer != static_cast<int>(c.threshold)) return false;
        break;
      case AnimatorConditionMode::NotEqual:
        if (v.integer == static_cast<int>(c.threshold)) return false;
        break;
    }
  }
  return true;
}

void Animator::Advance(float dt) {
  EnsureBound();
  if (defaultState_ < 0) return;
  if (current_ < 0) {
    // The first call only enters the default state; its dt is not played.
    Enter(defaultState_, nullptr);
    return;
  }
  int speedParameter = speedParameters_[current_];
  float speed = CurrentState()->speed * (speedParameter >= 0 ? values_[speedParameter].number : 1.0f);
  // Speed scales the state's time but not the blend: with dt 0.1, speed 2 and a speed parameter of
  // 1.5, the state gains 0.3 s and the transition 0.1 s.
  stateTime_ += dt * speed;
  transitionTime_ += dt;
  // Any-state transitions come first; the first that holds is the one that fires.
  for (int pass = 0; pass < 2; ++pass) {
    for (const BoundTransition& t : transitions_) {
      bool any = t.from < 0;
      if (any != (pass == 0)) continue;
      if (!any && t.from != current_) continue;
      if (any && t.to == current_ && !t.source->canTransitionToSelf) continue;
      if (!Holds(t)) continue;
      Enter(t.to, &t);
      // Leave at once: a behaviour run by Enter may have rebound this animator, which frees the
      // list being walked.
      return;
    }
  }
}

void Animator::Enter(int state, const BoundTransition* through) {
  // Only the triggers this transition tests are used up, and before any behaviour runs, so one set
  // again by a behaviour survives. Everything needed from `through` is read by then as well, since
  // a rebind would free it.
  if (through) {
    for (const BoundCondition& c : through->conditions) {
      if (c.type == AnimatorParameterType::Trigger) values_[c.parameter].flag = false;
    }
  }
  previous_ = current_;
  current_ = state;
  stateTime_ = 0.0f;
  transitionTime_ = 0.0f;
  transitionDuration_ = through ? through->source->duration : 0.0f;
  // A behaviour may change anything, this animator's controller and life and the state's
  // list included, so the list is read by index afresh for each one rather than copied.
  Ref<Animator> self = this;
  Ref<AnimatorController> controller = controller_;
  for (std::size_t i = 0;; ++i) {
    AnimatorController* c = controller.Get();
    // `self` is tested before its controller_ is read, as the last behaviour may have destroyed
    // this animator. A swapped controller also stops the rest of the old state's behaviours.
    if (!self || !c || self->controller_ != controller) return;
    if (state >= static_cast<int>(c->states.size()) || i >= c->states[state].behaviours.size()) return;
    if (StateBehaviour* b = c->states[state].behaviours[i].Get()) b->OnStateEnter(*this);
  }
}

// Neither this nor OnDisable touches values or state, so an animator enabled again carries on
// where it stopped.
void Animator::OnEnable() { JoinModule<AnimationSystem>(*this); }

void Animator::OnDisable() { LeaveModule<AnimationSystem>(*this); }

void Animator::Reflect(TypeBuilder<Animator>& type) {
  type.Field("controller", &Animator::controller_)
      .Operation("SetTrigger", &Animator::SetTriggerByName)
      .Operation("ResetTrigger", &Animator::ResetTriggerByName);
}

}  // namespace engine

ENGINE_REGISTER_AS(engine::Animator, engine::Component, "Animator")
