// SpriteRenderer: draws a sprite in the scene, in the object's x-y plane, tinted by `color`.
#pragma once

#include "engine/core/rgba.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace engine {

class SpriteRenderer final : public Renderer {
 public:
  Ref<Sprite> sprite;
  Rgba color = Rgba::White();

  void SetColor(Rgba value) { color = value; }
  Bounds LocalBounds() const override;
  // Its bounds follow the sprite, which a live renderer changes only with BoundsChanged.
  bool KeepsBoundsWhileStill() const override { return true; }

  static void Reflect(TypeBuilder<SpriteRenderer>& type);
};

}  // namespace engine
