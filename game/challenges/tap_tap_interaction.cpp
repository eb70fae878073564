/*
 * Counts taps towards a target and narrows the bar's mask in step, reporting each tap as a hit and
 * the last one as completion. Enable has to run first: it picks the target that Interact divides
 * by and records the scale it shrinks from. Opacity is handled apart from this, by the base
 * class's Fade routine.
 */
#include "game/challenges/tap_tap_interaction.h"

#include "engine/core/math_util.h"
#include "engine/scene/type_builder.h"

void TapTapInteraction::Awake() { SetOpacity(barBack, barFront, 0.0f); }

void TapTapInteraction::Enable(engine::Ref<FightingStyle> taskStyle, engine::Ref<FightingStyle> characterStyle) {
  TaskInteraction::Enable(taskStyle, characterStyle);
  required = StylesMatch() ? hitsRequired : wrongHitsRequired;
  hits = 0;
  if (const engine::Transform* fill = mask.Get()) maskScale = fill->LocalScale();
  StartRoutine(Fade(barBack, barFront, fadeTime, true));
}

// The component stays enabled until the fade has ended, so Update keeps the bar turned to the
// camera while it is still visible.
void TapTapInteraction::Disable() { StartRoutine(Fade(barBack, barFront, fadeTime, false)); }

TapTapInteraction::InteractionResult TapTapInteraction::Interact() {
  if (!TapBegan()) return InteractionResult::None;
  ++hits;
  if (engine::Transform* fill = mask.Get()) {
    const float done = static_cast<float>(hits) / static_cast<float>(required);
    // Worked out from the recorded scale, not the current one, so the steps are equal: with 5 taps
    // required, the third leaves 0.4 of the width.
    fill->SetLocalScale({engine::Lerp(maskScale.x, 0.0f, done), maskScale.y, maskScale.z});
  }
  return hits < required ? InteractionResult::Hit : InteractionResult::Complete;
}

void TapTapInteraction::Update() { FaceCamera(); }

void TapTapInteraction::Reflect(engine::TypeBuilder<TapTapInteraction>& type) {
  type.Field("hitsRequired", &TapTapInteraction::hitsRequired)
      .Field("wrongHitsRequired", &TapTapInteraction::wrongHitsRequired)
      .Field("mask", &TapTapInteraction::mask)
      .Field("barBack", &TapTapInteraction::barBack)
      .Field("barFront", &TapTapInteraction::barFront)
      .Field("fadeTime", &TapTapInteraction::fadeTime)
      .Field("hits", &TapTapInteraction::hits, engine::FIELD_HIDDEN)
      .Field("required", &TapTapInteraction::required, engine::FIELD_HIDDEN)
      .Field("maskScale", &TapTapInteraction::maskScale, engine::FIELD_HIDDEN);
}

ENGINE_REGISTER(TapTapInteraction, TaskInteraction)
