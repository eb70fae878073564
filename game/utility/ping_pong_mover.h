// PingPongMover: bobs its object along the world vertical, up to `magnitude` above its
// start (or below it, reversed), shaped by a designer curve over a triangle wave of game
// time. The phase is the global clock's, so movers of one speed bob in step.
#pragma once

#include "engine/core/vec3.h"
#include "engine/scene/component.h"
#include "engine/tween/animation_curve.h"

namespace Verdane::Utility {

class PingPongMover : public engine::Component {
 public:
  float speed = 1.0f;
  float magnitude = 0.5f;
  bool isReverse = false;
  // Picks the direction at random when created (from the game's seeded sequence).
  bool randomReverse = false;
  engine::AnimationCurve easeCurve;  // over [0, 1] of the wave

  void Awake() override;
  void Update() override;

  static void Reflect(engine::TypeBuilder<PingPongMover>& type);

 private:
  // Only the height moves: x and z stay where they were when the mover was created.
  engine::Vec3 startPos;
  engine::Vec3 lastPos;
};

}  // namespace Verdane::Utility
