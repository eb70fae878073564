// TapTapInteraction: the tap-tap mini-game. Every tap is a hit that shrinks the bar's fill,
// and the last required tap completes the task; a character of another style needs more taps.
#pragma once

#include "engine/core/vec3.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"
#include "game/challenges/task_interaction.h"

class TapTapInteraction : public TaskInteraction {
 public:
  int hitsRequired = 5;        // when the character's style is the task's
  int wrongHitsRequired = 10;  // otherwise
  // The mask of the bar's fill: its x-scale shrinks with the taps.
  engine::Ref<engine::Transform> mask;
  engine::Ref<engine::SpriteRenderer> barBack;
  engine::Ref<engine::SpriteRenderer> barFront;
  float fadeTime = 0.15f;  // seconds of the fade in and of the fade out

  void Enable(engine::Ref<FightingStyle> fightingStyle, engine::Ref<FightingStyle> characterFightingStyle) override;
  // Fades out; the overlay keeps this game's tutorial type.
  void Disable() override;
  InteractionResult Interact() override;

  // The bar starts invisible.
  void Awake() override;
  void Update() override;

  static void Reflect(engine::TypeBuilder<TapTapInteraction>& type);

 private:
  int hits = 0;            // taps since Enable
  int required = 0;        // taps needed this time
  engine::Vec3 maskScale;  // the mask's local scale at Enable, the full fill
};
