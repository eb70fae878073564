// Image: shows a sprite in its interface rectangle. The fill amount (what a bar shows of
// itself) is kept in [0, 1] whatever is written to it. A button's sprite swap shows its state
// sprites over the image's own sprite without replacing it.
#pragma once

#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace engine {

class Image final : public Graphic {
 public:
  Ref<Sprite> sprite;

  float FillAmount() const { return Clamp01(fillAmount_); }
  void SetFillAmount(float amount) { fillAmount_ = Clamp01(amount); }
  void SetSprite(Ref<Sprite> value) { sprite = value; }
  // What is shown: the override (a button state's sprite) when there is one, else `sprite`.
  Sprite* ActiveSprite() const;
  void SetOverrideSprite(Ref<Sprite> value) { overrideSprite_ = value; }
  // Sizes the rectangle to the sprite's own size in pixels.
  void SetNativeSize();

  static void Reflect(TypeBuilder<Image>& type);

 private:
  float fillAmount_ = 1.0f;
  Ref<Sprite> overrideSprite_;
};

}  // namespace engine
