// Graphic: the base of what an interface rectangle shows (images, text labels): a colour, an
// optional material, and whether it takes the pointer (`raycastTarget`).
#pragma once

#include "engine/core/rgba.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {

class RectTransform;

class Graphic : public Component {
 public:
  Rgba color = Rgba::White();
  Ref<Material> material;
  bool raycastTarget = true;

  void SetColor(Rgba value) { color = value; }
  // The colour drawn: `color` times the tint of a button's colour transition.
  Rgba DrawnColor() const { return color * tint_; }
  void SetTint(Rgba tint) { tint_ = tint; }
  // The rectangle on this object, or nullptr.
  RectTransform* Rect() const;

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<Graphic>& type);

 private:
  Rgba tint_ = Rgba::White();
};

}  // namespace engine
