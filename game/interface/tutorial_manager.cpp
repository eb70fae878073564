/*
 * Plays a flip-book whose position lives in the tutorial type and whose countdown lives here. Show
 * rewinds the type and puts up its first frame; Update then runs the countdown and calls
 * ShowNextFrame when it ends, which fetches the next sprite, text and duration together. The image
 * object's active flag is the record of whether the overlay shows, so Hide stops the countdown
 * simply by clearing it.
 */
#include "game/interface/tutorial_manager.h"

#include <vector>

#include "engine/input/touch.h"
#include "engine/scene/game_object.h"
#include "engine/scene/type_builder.h"
#include "engine/time/game_clock.h"
#include "game/utility/input_helper.h"

void TutorialManager::Start() {
  if (showOnStart) Show();
}

void TutorialManager::Show() {
  TutorialType* type = tutorialType.Get();
  if (!type) return;
  type->Reset();
  ShowNextFrame();
  // Switched on only after ShowNextFrame has filled it, so the overlay does not appear with an
  // earlier sprite.
  if (engine::Image* i = image.Get()) i->GetGameObject().SetActive(true);
  shownInFrame_ = Time().FrameCount();
}

void TutorialManager::Prepare(const TutorialType& type) {
  // The line passes through two strings, the member and then the label's own, so each needs the
  // room.
  tutorialDescription.reserve(type.text.size());
  if (engine::Text* t = tutorialTextUI.Get()) t->text.reserve(type.text.size());
}

void TutorialManager::Hide() {
  if (engine::Image* i = image.Get()) i->GetGameObject().SetActive(false);
  if (engine::GameObject* holder = TextHolder()) holder->SetActive(false);
}

void TutorialManager::Update() {
  engine::Image* i = image.Get();
  if (i && i->GetGameObject().ActiveSelf()) {
    const float speed = speedMultiplier ? speedMultiplier->GetValue() : 1.0f;
    tempTimeFrame -= Time().DeltaTime() * speed;
    // Time left over is dropped, not carried on: with 0.01 s remaining, a step of 0.03 s shows the
    // next frame, which then gets its full duration. At most one frame is taken per update,
    // however long the step.
    if (tempTimeFrame <= 0.0f) ShowNextFrame();
  }
  if (!hideOnClick) return;
  // A touch that begins in the frame the overlay appears went down before the player could
  // see it: it is already down when the overlay shows, so it does not hide it.
  const auto& touches = InputHelper::GetTouches(*this);
  // Looks only at the first touch in the list. This also runs while the overlay is hidden, when
  // Hide just sets the same objects inactive again.
  if (!touches.empty() && touches.front().phase == engine::TouchPhase::Began && Time().FrameCount() != shownInFrame_) {
    Hide();
  }
}

void TutorialManager::ShowNextFrame() {
  if (TutorialType* type = tutorialType.Get()) type->GetSprite(tempSprite, tempTimeFrame, tutorialDescription);
  if (engine::Image* i = image.Get()) {
    i->SetSprite(tempSprite);
    // Must follow SetSprite, because the native size is that of the sprite now on the image.
    i->SetNativeSize();
    i->SetColor(tutorialColor);
  }
  if (engine::Text* t = tutorialTextUI.Get()) {
    t->text.assign(tutorialDescription);  // in the label's own storage
    t->SetColor(tutorialColor);
  }
  if (engine::GameObject* holder = TextHolder()) {
    // A missing flag hides the text.
    holder->SetActive(isToShowTutorialText && isToShowTutorialText->GetValue());
  }
}

engine::GameObject* TutorialManager::TextHolder() const {
  engine::Text* t = tutorialTextUI.Get();
  if (!t) return nullptr;
  engine::Transform* parent = t->GetTransform().Parent();
  return parent ? &parent->GetGameObject() : &t->GetGameObject();
}

void TutorialManager::Reflect(engine::TypeBuilder<TutorialManager>& type) {
  type.Field("tutorialColor", &TutorialManager::tutorialColor)
      .Field("speedMultiplier", &TutorialManager::speedMultiplier)
      .Field("isToShowTutorialText", &TutorialManager::isToShowTutorialText)
      .Field("tutorialType", &TutorialManager::tutorialType)
      .Field("image", &TutorialManager::image)
      .Field("tutorialTextUI", &TutorialManager::tutorialTextUI)
      .Field("showOnStart", &TutorialManager::showOnStart)
      .Field("hideOnClick", &TutorialManager::hideOnClick)
      .Operation("Show", &TutorialManager::Show)
      .Operation("Hide", &TutorialManager::Hide);
}

ENGINE_REGISTER(TutorialManager, engine::Component)
