/*
 * Sweeps a pointer along a bar and judges a tap by how close the pointer's phase is to the middle.
 * Update advances the running value t and Phase folds it into 0 to 1; the drawing and the verdict
 * both start from that. A miss fades the bar out and schedules StartFadeIn, which resets t.
 * Meanwhile the time of the last accepted tap holds back further ones.
 */
#include "game/challenges/task_control_bar_interaction.h"

#include <cmath>

#include "engine/core/math_util.h"
#include "engine/scene/transform.h"
#include "engine/scene/type_builder.h"
#include "engine/time/game_clock.h"

void TaskControlBarInteraction::Awake() { SetOpacity(bar, pointer, 0.0f); }

void TaskControlBarInteraction::Enable(engine::Ref<FightingStyle> taskStyle,
                                       engine::Ref<FightingStyle> characterStyle) {
  TaskInteraction::Enable(taskStyle, characterStyle);
  hits = 0;
  lastHitTime = std::numeric_limits<float>::lowest();
  speedMultiplier = StylesMatch() ? 1.0f : wrongStyleSpeedMultiplier;
  StartFadeIn();
}

void TaskControlBarInteraction::StartFadeIn() {
  t = 0.0f;
  PlacePointer();
  // A fade-out still running would write to the same sprites and end by disabling the component,
  // so it has to stop before the fade-in starts.
  StopAllRoutines();
  StartRoutine(Fade(bar, pointer, fadeTime, true));
}

void TaskControlBarInteraction::Disable() {
  StopAllRoutines();
  StartRoutine(Fade(bar, pointer, fadeTime, false));
}

void TaskControlBarInteraction::Update() {
  FaceCamera();
  // With the default speed of 0.8 a sweep takes 1.25 s; the wrong-style factor of 2 cuts that to
  // 0.625 s.
  t += Time().DeltaTime() * pointerSpeed * speedMultiplier;
  PlacePointer();
}

void TaskControlBarInteraction::PlacePointer() {
  engine::SpriteRenderer* shown = pointer.Get();
  if (!shown) return;
  const float eased = engine::SmoothStep01(Phase());
  shown->GetTransform().SetLocalPosition(engine::Vec3::Lerp(leftPoint, rightPoint, eased));
}

float TaskControlBarInteraction::HitTime() const {
  // A character without a style has no task timing to hold taps back by.
  const FightingStyle* style = characterFightingStyle.Get();
  return style ? style->taskData.hitTime : 0.0f;
}

TaskControlBarInteraction::InteractionResult TaskControlBarInteraction::Interact() {
  const float now = static_cast<float>(Time().TimeSinceStart());
  // A tap that begins during the wait is dropped, not kept for later: after one at 3.0 with a hit
  // time of 0.5, taps up to and including 3.5 are ignored. Even with a hit time of 0, the equality
  // refuses a second tap at the same game time.
  if (now <= lastHitTime + HitTime()) return InteractionResult::None;
  if (!TapBegan()) return InteractionResult::None;
  lastHitTime = now;
  // The zone is tested on the linear phase, not on the eased position.
  if (std::fabs(Phase() - 0.5f) < inputTolerance * 0.5f) return InteractionResult::Complete;
  ++hits;
  // Decided before the fade-out, so the final miss completes the task without scheduling another
  // round.
  if (hits >= wrongHitsRequired) return InteractionResult::Complete;
  Disable();
  // The string must match the operation name registered in Reflect. If the wait is shorter than
  // the fade-out, StartFadeIn stops that fade and takes over.
  Invoke("StartFadeIn", HitTime());
  return InteractionResult::Hit;
}

// The phase runs up and then back down: t = 0.7 and t = 1.3 both give 0.7, on the way right and on
// the way back.
float TaskControlBarInteraction::Phase() const { return engine::PingPong(t, 1.0f); }

void TaskControlBarInteraction::Reflect(engine::TypeBuilder<TaskControlBarInteraction>& type) {
  type.Field("wrongHitsRequired", &TaskControlBarInteraction::wrongHitsRequired)
      .Field("inputTolerance", &TaskControlBarInteraction::inputTolerance)
      .Field("pointerSpeed", &TaskControlBarInteraction::pointerSpeed)
      .Field("wrongStyleSpeedMultiplier", &TaskControlBarInteraction::wrongStyleSpeedMultiplier)
      .Field("bar", &TaskControlBarInteraction::bar)
      .Field("pointer", &TaskControlBarInteraction::pointer)
      .Field("leftPoint", &TaskControlBarInteraction::leftPoint)
      .Field("rightPoint", &TaskControlBarInteraction::rightPoint)
      .Field("fadeTime", &TaskControlBarInteraction::fadeTime)
      .Field("hits", &TaskControlBarInteraction::hits, engine::FIELD_HIDDEN)
      .Field("t", &TaskControlBarInteraction::t, engine::FIELD_HIDDEN)
      .Field("lastHitTime", &TaskControlBarInteraction::lastHitTime, engine::FIELD_HIDDEN)
      .Field("speedMultiplier", &TaskControlBarInteraction::speedMultiplier, engine::FIELD_HIDDEN)
      .PrivateOperation("StartFadeIn", &TaskControlBarInteraction::StartFadeIn);
}

ENGINE_REGISTER(TaskControlBarInteraction, TaskInteraction)
