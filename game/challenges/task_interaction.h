// TaskInteraction: the player's part of a task with interaction, which the task polls once a
// frame. On its own it takes no input and completes on its first poll; the input mini-games
// derive from it and share its helpers (a tap, facing the camera, the fade of their sprites).
#pragma once

#include "engine/render/sprite_renderer.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/interface/tutorial_manager.h"
#include "game/interface/tutorial_type.h"
#include "game/runner/fighting_style.h"

class TaskInteraction : public engine::Component {
 public:
  enum class InteractionResult { None = 0, Hit = 1, Complete = 2 };

  // The flip-book the overlay shows while this mini-game runs; none leaves the overlay alone.
  engine::Ref<TutorialType> tutorialType;

  // Arms the mini-game for the task's style and the character's style of the moment.
  virtual void Enable(engine::Ref<FightingStyle> fightingStyle, engine::Ref<FightingStyle> characterFightingStyle);
  virtual void Disable();
  // What the player did this frame; works whether enabled or not.
  virtual InteractionResult Interact();

  // Finds the overlay, then disables itself until Enable.
  void Start() override;

  static void Reflect(engine::TypeBuilder<TaskInteraction>& type);

 protected:
  // The two styles are the same asset; two missing styles count as the same.
  bool StylesMatch() const;
  // The first touch began in this frame: one tap, however long the finger stays down.
  bool TapBegan() const;
  // Turns about the vertical axis only, to look along the main camera's horizontal view of it.
  void FaceCamera();
  // Both sprites white at `opacity`.
  static void SetOpacity(const engine::Ref<engine::SpriteRenderer>& first,
                         const engine::Ref<engine::SpriteRenderer>& second, float opacity);
  // Fades both sprites in or out over `duration` of game time; the component is enabled as a
  // fade in starts and disabled as a fade out ends, so a duration of 0 only switches it.
  engine::Routine Fade(engine::Ref<engine::SpriteRenderer> first, engine::Ref<engine::SpriteRenderer> second,
                       float duration, bool fadeIn);

  engine::Ref<FightingStyle> fightingStyle;
  engine::Ref<FightingStyle> characterFightingStyle;

 private:
  engine::Ref<TutorialManager> tutorialManager;
  // The overlay's own type, put back by Disable.
  engine::Ref<TutorialType> defaultTutorial;
};
