// TutorialManager: the tutorial overlay. It shows a tutorial type's flip-book on an image,
// with its line of text on a label, steps through the sprites on a timer that counts game
// time scaled by a speed multiplier, loops, and can hide when a touch begins.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/rgba.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/interface/tutorial_type.h"
#include "game/shared/shared_variable.h"

class TutorialManager : public engine::Component {
 public:
  engine::Rgba tutorialColor{0.0f, 0.0f, 0.0f, 0.0f};
  engine::Ref<SharedVariable<float>> speedMultiplier;  // a missing one runs the timer at 1
  engine::Ref<SharedVariable<bool>> isToShowTutorialText;
  engine::Ref<TutorialType> tutorialType;  // set by the caller before Show
  // Its object is the overlay's on/off state.
  engine::Ref<engine::Image> image;
  // Shown and hidden with its parent object (its own when it has none).
  engine::Ref<engine::Text> tutorialTextUI;
  bool showOnStart = false;
  bool hideOnClick = false;

  // Starts over at the first frame, also while showing.
  void Show();
  void Hide();
  // Room for `type`'s line of text in the overlay's strings, taken while a level is made by
  // the part that shows it later in play: the line is then written without the heap.
  void Prepare(const TutorialType& type);

  void Start() override;
  void Update() override;

  static void Reflect(engine::TypeBuilder<TutorialManager>& type);

 private:
  // Takes the type's next frame and puts it on the image and the label.
  void ShowNextFrame();
  engine::GameObject* TextHolder() const;

  std::string tutorialDescription;
  float tempTimeFrame = 0.0f;
  engine::Ref<engine::Sprite> tempSprite;
  int64_t shownInFrame_ = -1;
};
