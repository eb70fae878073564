// Helpers for the animator tests: a frame driver with the animation system, and controllers
// written in a few lines.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/frame/frame_driver.h"

namespace test {

// Sets no default value, so the parameter keeps whatever AnimatorParameter starts with.
inline engine::AnimatorParameter Param(std::string name, engine::AnimatorParameterType type) {
  engine::AnimatorParameter p;
  p.name = std::move(name);
  p.type = type;
  return p;
}

inline engine::AnimatorState State(std::string name, float length = 1.0f) {
  engine::AnimatorState s;
  s.name = std::move(name);
  s.length = length;
  return s;
}

// A from of "*" makes a transition out of any state and leaves its from empty; other names are
// taken as they are.
inline engine::AnimatorTransition Transition(std::string from, std::string to,
                                             std::vector<engine::AnimatorCondition> conditions = {}) {
  engine::AnimatorTransition t;
  // Must be worked out before the next line, which may move the text out of from.
  t.fromAnyState = from == "*";
  t.from = t.fromAnyState ? "" : std::move(from);
  t.to = std::move(to);
  t.conditions = std::move(conditions);
  return t;
}

// The defaults suit triggers and bools, which need no threshold; number tests pass a mode and a
// threshold.
inline engine::AnimatorCondition When(std::string parameter,
                                      engine::AnimatorConditionMode mode = engine::AnimatorConditionMode::If,
                                      float threshold = 0.0f) {
  return {std::move(parameter), mode, threshold};
}

class AnimatorTest : public ::testing::Test {
 protected:
  static constexpr float FRAME = 0.1f;

  // Every animator made here shares the one controller, so tests fill that in before they call
  // this.
  engine::Animator& Model(const std::string& name = "model") {
    auto& animator = driver.GetScene().CreateObject(name).AddComponent<engine::Animator>();
    animator.SetController(controller.get());
    return animator;
  }

  engine::FrameDriver driver;
  // Initialised from driver, so it must stay declared after it.
  engine::AnimationSystem& animation = driver.AddModule<engine::AnimationSystem>();
  std::unique_ptr<engine::AnimatorController> controller = [] {
    auto c = std::make_unique<engine::AnimatorController>();
    c->SetPath("anim/hero");
    return c;
  }();
};

}  // namespace test
