/*
 * Moves a character to a target at a linearly falling speed, one step per frame. The routine owns
 * a CharacterApproach that keeps the speed and timing, while positions are read from the
 * transforms at each step. A target that moves is therefore followed, although the duration was
 * fixed at the start.
 */
#include "game/challenges/character_approach.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/transform.h"
#include "engine/time/game_clock.h"

// For 6 units at speed 4 the duration is 2 * 6 / 4 = 3 seconds.
CharacterApproach::CharacterApproach(engine::Vec3 from, engine::Vec3 to, float speed)
    : speed_(speed), duration_(speed > 0.0f ? 2.0f * (to - from).Length() / speed : 0.0f) {}

engine::Vec3 CharacterApproach::Step(engine::Vec3 current, engine::Vec3 target, float dt) const {
  return engine::Vec3::MoveTowards(current, target, (1.0f - Progress()) * speed_ * dt);
}

engine::Routine MoveCharacterInPosition(const engine::GameClock& clock, engine::Ref<engine::Transform> character,
                                        engine::Ref<engine::Transform> target, float speed,
                                        engine::Ref<SharedVariable<float>> speedScale, ApproachHook onStep,
                                        ApproachHook afterFrame) {
  if (!character || !target) co_return;
  CharacterApproach approach(character->Position(), target->Position(), speed);
  while (approach.Running()) {
    if (!character || !target) co_return;
    // Kept from before Advance, so both hooks get the s of the same step, while the approach
    // passed to afterFrame has already moved on.
    float s = approach.Progress();
    character->SetPosition(approach.Step(character->Position(), target->Position(), clock.DeltaTime()));
    if (speedScale) speedScale->SetValue(approach.SpeedScale());
    if (onStep) onStep(approach, s);
    co_await engine::NextFrame();
    approach.Advance(clock.DeltaTime());
    if (afterFrame) afterFrame(approach, s);
  }
}

engine::Transform* EnteringCharacter(const engine::Collider& other) {
  if (!other.CompareTag("Player")) return nullptr;
  engine::Rigidbody* body = other.AttachedRigidbody();
  return body ? &body->GetTransform() : nullptr;
}
