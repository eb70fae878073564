// ModelPoser: poses a model built from primitives by its animation controller's state and
// parameters, so characters and enemies read at a glance without animation files: legs and
// arms swing with "Speed" while running, an arm strikes in "Attack", both arms work in
// "Task", the body turns in "Spin" and goes down in "Fall" and "Lose"; other states stand in
// one of three stances picked by an int parameter (a crowd of enemies set by the
// IntParameterSetter on their idle state): ready with the arms out, fists up on guard, or
// one arm raised in a taunt.
#pragma once

#include <string>

#include "engine/core/quat.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {
class Animator;
}

class ModelPoser : public engine::Component {
 public:
  engine::Ref<engine::Animator> animator;  // on this object when not set
  engine::Ref<engine::Transform> torso;
  engine::Ref<engine::Transform> leftArm;
  engine::Ref<engine::Transform> rightArm;
  engine::Ref<engine::Transform> leftLeg;
  engine::Ref<engine::Transform> rightLeg;
  // The int parameter that picks the standing stance (0 ready, 1 guard, 2 taunt; others
  // ready); empty: always ready.
  std::string poseParameter;
  float swing = 40.0f;        // degrees of a full running stride
  float strideRate = 11.0f;   // strides per second at "Speed" 1, in radians

  void Start() override;
  void LateUpdate() override;

  static void Reflect(engine::TypeBuilder<ModelPoser>& type);

 private:
  struct Rest {
    engine::Ref<engine::Transform> part;
    engine::Quat rotation;
    engine::Vec3 applied;  // the last pose given, so a pose held still costs nothing
    bool posed = false;
  };
  static void Pose(Rest& part, engine::Vec3 eulerDegrees);
  // The arms' pose in the standing stance.
  void Stance(engine::Animator& animator, engine::Vec3& leftArm, engine::Vec3& rightArm) const;

  Rest rest_[5];
  float stride_ = 0.0f;
};
