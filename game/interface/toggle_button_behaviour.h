// ToggleButtonBehaviour: makes a button an on/off switch over a shared bool (the sound and
// haptics switches). Toggle flips the variable; the image shows the on or off sprite when
// UpdateSprite is called, and the button shows an optional sprite while it is held.
#pragma once

#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/shared/shared_variable.h"

class ToggleButtonBehaviour : public engine::Component {
 public:
  engine::Ref<engine::Sprite> onSprite;
  engine::Ref<engine::Sprite> offSprite;
  engine::Ref<engine::Sprite> pressedSprite;  // may be absent: the button keeps its own look
  engine::Ref<SharedVariable<bool>> toggleVariable;
  engine::Ref<engine::Image> image;    // the one on this object when not assigned
  engine::Ref<engine::Button> button;  // the one on this object when not assigned

  void Toggle();
  void UpdateSprite();

  void Start() override;
  void OnValidate() override;

  static void Reflect(engine::TypeBuilder<ToggleButtonBehaviour>& type);

 private:
  void CacheComponenents();
  void UpdateButton();
};
