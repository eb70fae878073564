// TaskObject: the root of every task object template, the thing the character performs its
// style's task on. It knows its breakable pieces (asleep until the blast), what one task hit
// costs, and the input mini-game that belongs to it, if any.
#pragma once

#include <vector>

#include "engine/core/vec3.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/runner/fighting_style.h"
#include "game/shared/shared_constant.h"

namespace engine {
class Rigidbody;
}
class TaskInteraction;

class TaskObject : public engine::Component {
 public:
  engine::Ref<TaskInteraction> interaction;  // none: a task without input
  engine::Ref<SharedConstant<float>> energyConsumptionPerHit;
  float wrongStyleEnergyMultiplier = 2.0f;
  engine::Ref<engine::Transform> models;  // root of the breakable pieces
  engine::Vec3 forceCenter;               // the blast's centre, in this object's space
  float forceIntensity = 5.0f;

  TaskInteraction* Interaction() const;
  // The energy one hit costs; the wrong style pays the multiplier on top.
  float GetEnergyConsumption(bool correctStyle) const;
  // Blasts the object apart after `delay` seconds of game time.
  void Animate(float delay);

  void Start() override;

  static void Reflect(engine::TypeBuilder<TaskObject>& type);

 protected:
  virtual void Animate();
  // The impulse for one piece: away from the centre, `forceIntensity` / (distance² + 1).
  engine::Vec3 GetRadialForce(const engine::Transform& piece) const;

 private:
  std::vector<engine::Ref<engine::Rigidbody>> rbs;
};

// Builds the task object of `style` in place of `placeholder` under `owner` (the challenge or
// task holding it), replacing the one in `taskObject`. Without a style, or for a style with
// no task object to show, the placeholder shows instead. Destroys at once, so it also serves
// authoring.
void RebuildTaskObject(engine::Component& owner, engine::GameObject* placeholder, engine::Ref<TaskObject>& taskObject,
                       const FightingStyle* style);
