// CharacterApproach: the decelerating move that brings the character to rest on the target
// point of a challenge, a task or the score section. The speed falls linearly from the
// running speed v to 0 over T = 2·d / v, so the character covers exactly the distance d and
// halts on the point; the shared speed scale falls alongside as 1 − s² (s = t / T). Also the
// test of who entered such a trigger.
#pragma once

#include "engine/core/inplace_function.h"
#include "engine/core/vec3.h"
#include "engine/routine/routine.h"
#include "engine/scene/ref.h"
#include "game/shared/shared_variable.h"

namespace engine {
class Collider;
class GameClock;
class Transform;
}  // namespace engine

class CharacterApproach {
 public:
  // A speed that is not positive would never arrive: such an approach is over at once.
  CharacterApproach(engine::Vec3 from, engine::Vec3 to, float speed);

  bool Running() const { return elapsed_ < duration_; }
  float Duration() const { return duration_; }
  // s = t / T, 0 when the approach lasts no time.
  float Progress() const { return duration_ > 0.0f ? elapsed_ / duration_ : 0.0f; }
  float SpeedScale() const { return 1.0f - Progress() * Progress(); }
  // Where `current` is after a frame of `dt` at this moment's speed (never past `target`).
  engine::Vec3 Step(engine::Vec3 current, engine::Vec3 target, float dt) const;
  void Advance(float dt) { elapsed_ += dt; }

 private:
  float speed_;
  float duration_;
  float elapsed_ = 0.0f;
};

// Called with the approach and the s of the frame's step: `onStep` after the step's writes,
// `afterFrame` once the next frame has come and the time has moved on.
using ApproachHook = engine::InplaceFunction<void(const CharacterApproach&, float), 32>;

// Runs the approach on `character` towards `target`'s present position once per frame of
// game time, writing `speedScale` (when given) at each step. There is no final placement:
// the character ends where the last step put it. A character or target destroyed on the way
// ends it.
engine::Routine MoveCharacterInPosition(const engine::GameClock& clock, engine::Ref<engine::Transform> character,
                                        engine::Ref<engine::Transform> target, float speed,
                                        engine::Ref<SharedVariable<float>> speedScale, ApproachHook onStep = nullptr,
                                        ApproachHook afterFrame = nullptr);

// The character a trigger volume of a challenge, task or score section was entered by: the
// transform of the rigid body attached to a "Player" collider (the one the approach moves),
// or nullptr for any other collider.
engine::Transform* EnteringCharacter(const engine::Collider& other);
