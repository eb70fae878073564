// TaskControlBarInteraction: the control-bar mini-game. A pointer sweeps to and fro along a
// bar and the player must tap while it is in the middle: a tap there completes the task, a tap
// elsewhere is a miss that costs energy, fades the bar out and restarts the pointer from the
// left after the character style's task-hit time; enough misses complete the task anyway. With
// another style than the task's the pointer moves faster.
#pragma once

#include <limits>

#include "engine/core/vec3.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/ref.h"
#include "game/challenges/task_interaction.h"

class TaskControlBarInteraction : public TaskInteraction {
 public:
  int wrongHitsRequired = 5;    // misses after which the task completes anyway; at least 1
  float inputTolerance = 0.2f;  // width of the target zone around the middle, in pointer phase
  float pointerSpeed = 0.8f;    // phase per second: one sweep from end to end per unit
  float wrongStyleSpeedMultiplier = 2.0f;
  engine::Ref<engine::SpriteRenderer> bar;
  // Its transform is moved along the bar.
  engine::Ref<engine::SpriteRenderer> pointer;
  engine::Vec3 leftPoint;   // the pointer's local position at phase 0
  engine::Vec3 rightPoint;  // and at phase 1
  float fadeTime = 0.15f;   // seconds of the fade in and of the fade out

  void Enable(engine::Ref<FightingStyle> fightingStyle, engine::Ref<FightingStyle> characterFightingStyle) override;
  // Fades out; the overlay keeps this game's tutorial type.
  void Disable() override;
  InteractionResult Interact() override;
  // Where the pointer is now: 0 at the left end, 1 at the right; taps count within
  // `inputTolerance` / 2 of the middle.
  float Phase() const;

  // The bar starts invisible.
  void Awake() override;
  void Update() override;

  static void Reflect(engine::TypeBuilder<TaskControlBarInteraction>& type);

 private:
  // Starts the pointer over from the left end and fades the bar in; also called by name after
  // a miss.
  void StartFadeIn();
  // Eased at both ends: fastest in the middle of the bar.
  void PlacePointer();
  // Taps are held back for this long after each accepted one.
  float HitTime() const;

  int hits = 0;    // misses since Enable
  float t = 0.0f;  // the pointer's running phase
  // Game time of the last accepted tap; the lowest float holds back no first tap.
  float lastHitTime = std::numeric_limits<float>::lowest();
  float speedMultiplier = 1.0f;  // pointer speed factor for this run
};
