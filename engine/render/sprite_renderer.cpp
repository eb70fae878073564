/*
 * Bounds a sprite from its pixel size, scale and pivot; without a sprite the bounds are default
 * ones.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/scene/type_builder.h"

namespace engine {

Bounds SpriteRenderer::LocalBounds() const {
  const Sprite* s = sprite.Get();
  if (!s) return {};
  Vec2 size = s->WorldSize();
  // Puts the pivot at the local origin: size (2, 1) with pivot (0, 0) centres at (1, 0.5).
  Vec2 centre{(0.5f - s->pivot.x) * size.x, (0.5f - s->pivot.y) * size.y};
  return {Vec3(centre), Vec3(size * 0.5f)};
}

void SpriteRenderer::Reflect(TypeBuilder<SpriteRenderer>& type) {
  type.Field("sprite", &SpriteRenderer::sprite)
      .Field("color", &SpriteRenderer::color)
      .Operation("SetColor", &SpriteRenderer::SetColor);
}

}  // namespace engine

ENGINE_REGISTER_AS(engine::SpriteRenderer, engine::Renderer, "SpriteRenderer")
