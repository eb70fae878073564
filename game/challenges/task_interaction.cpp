/*
 * Supplies what the tap mini-games share: switching on and off, the tutorial overlay, tap
 * detection, turning to the camera and fading a pair of sprites. Start prepares the overlay and
 * leaves the component disabled until Enable stores the two styles, shows the tutorial and
 * switches it on. StylesMatch reads those stored styles, so an override of Enable must call the
 * base before asking it. Without an override, Interact completes at once.
 */
#include "game/challenges/task_interaction.h"

#include <vector>

#include "engine/camera/camera.h"
#include "engine/core/math_util.h"
#include "engine/core/quat.h"
#include "engine/core/rgba.h"
#include "engine/input/touch.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/scene/type_builder.h"
#include "engine/time/game_clock.h"
#include "game/utility/input_helper.h"

void TaskInteraction::Start() {
  if (tutorialType) {
    tutorialManager = GetScene().FindObjectOfType<TutorialManager>(true);
    if (TutorialManager* overlay = tutorialManager.Get()) {
      // Remembered so that Disable can put it back after Enable has set this game's type.
      defaultTutorial = overlay->tutorialType;
      overlay->Prepare(*tutorialType);
    }
  }
  // Keeps Update from running before the task calls Enable.
  SetEnabled(false);
}

void TaskInteraction::Enable(engine::Ref<FightingStyle> taskStyle, engine::Ref<FightingStyle> characterStyle) {
  fightingStyle = taskStyle;
  characterFightingStyle = characterStyle;
  TutorialManager* overlay = tutorialManager.Get();
  if (tutorialType && overlay) {
    overlay->tutorialType = tutorialType;
    overlay->Show();
  }
  SetEnabled(true);
}

void TaskInteraction::Disable() {
  TutorialManager* overlay = tutorialManager.Get();
  if (tutorialType && overlay) overlay->tutorialType = defaultTutorial;
  SetEnabled(false);
}

TaskInteraction::InteractionResult TaskInteraction::Interact() { return InteractionResult::Complete; }

// Compares which objects are referenced, not their contents: two separate styles with equal values
// do not match, while two empty references do.
bool TaskInteraction::StylesMatch() const { return fightingStyle.Get() == characterFightingStyle.Get(); }

bool TaskInteraction::TapBegan() const {
  const std::vector<engine::Touch>& touches = InputHelper::GetTouches(*this);
  // Holding a finger down counts once, since its phase moves on from Began. A second finger put
  // down beside the first is not looked at.
  return !touches.empty() && touches.front().phase == engine::TouchPhase::Began;
}

void TaskInteraction::FaceCamera() {
  // A scene without a main camera has no view to turn to.
  const engine::Camera* camera = engine::Camera::Main(GetScene());
  if (!camera) return;
  engine::Vec3 away = GetTransform().Position() - camera->GetTransform().Position();
  // Dropping the height difference keeps the object upright however high the camera is. Its
  // forward axis then points away from the camera along the ground plane.
  away.y = 0.0f;
  GetTransform().SetRotation(engine::Quat::LookRotation(away, engine::Vec3::Up()));
}

void TaskInteraction::SetOpacity(const engine::Ref<engine::SpriteRenderer>& first,
                                 const engine::Ref<engine::SpriteRenderer>& second, float opacity) {
  // Only the alpha varies; any tint the sprites had is replaced by white.
  const engine::Rgba color{1.0f, 1.0f, 1.0f, opacity};
  if (engine::SpriteRenderer* sprite = first.Get()) sprite->SetColor(color);
  if (engine::SpriteRenderer* sprite = second.Get()) sprite->SetColor(color);
}

engine::Routine TaskInteraction::Fade(engine::Ref<engine::SpriteRenderer> first,
                                      engine::Ref<engine::SpriteRenderer> second, float duration, bool fadeIn) {
  // An earlier fade-out may have disabled the component, as happens between a miss and the next
  // round of the control bar.
  if (fadeIn) SetEnabled(true);
  float elapsed = 0.0f;
  while (elapsed < duration) {
    // The step stops at the duration, so the last pass sets exactly 1 or 0: for 0.15 s with frames
    // of 0.1 s, a fade-in shows 0.67 and then 1.
    elapsed = engine::MoveTowards(elapsed, duration, Time().DeltaTime());
    const float shown = elapsed / duration;
    SetOpacity(first, second, fadeIn ? shown : 1.0f - shown);
    co_await engine::NextFrame();
  }
  if (!fadeIn) SetEnabled(false);
}

void TaskInteraction::Reflect(engine::TypeBuilder<TaskInteraction>& type) {
  type.Field("tutorialType", &TaskInteraction::tutorialType)
      .Field("tutorialManager", &TaskInteraction::tutorialManager, engine::FIELD_HIDDEN)
      .Field("defaultTutorial", &TaskInteraction::defaultTutorial, engine::FIELD_HIDDEN)
      .Field("fightingStyle", &TaskInteraction::fightingStyle, engine::FIELD_HIDDEN)
      .Field("characterFightingStyle", &TaskInteraction::characterFightingStyle, engine::FIELD_HIDDEN);
}

ENGINE_REGISTER(TaskInteraction, engine::Component)
