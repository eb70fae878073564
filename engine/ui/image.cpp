/*
 * Chooses the sprite to show, the override before the image's own, sizes the rectangle to it, and
 * registers the image's fields and operations by name.
 */
#include "engine/ui/image.h"

#include "engine/scene/type_builder.h"
#include "engine/ui/rect_transform.h"

namespace engine {

Sprite* Image::ActiveSprite() const {
  if (Sprite* s = overrideSprite_.Get()) return s;
  return sprite.Get();
}

void Image::SetNativeSize() {
  Sprite* s = ActiveSprite();
  RectTransform* rect = Rect();
  if (!s || !rect) return;
  // With the anchors together the anchor area has no size, so sizeDelta alone sets the size.
  rect->anchorMax = rect->anchorMin;
  rect->sizeDelta = s->size;
}

void Image::Reflect(TypeBuilder<Image>& type) {
  type.Field("sprite", &Image::sprite)
      .Field("fillAmount", &Image::fillAmount_)
      .Operation("SetFillAmount", &Image::SetFillAmount)
      .Operation("SetSprite", &Image::SetSprite)
      .Operation("SetNativeSize", &Image::SetNativeSize);
}

}  // namespace engine

ENGINE_REGISTER_AS(engine::Image, engine::Graphic, "Image")
