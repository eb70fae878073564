/*
 * Estimates a text's bounds from its length, anew each frame, so SetText need not call
 * BoundsChanged.
 */
#include "engine/render/text_renderer.h"

#include "engine/scene/type_builder.h"

namespace engine {

Bounds TextRenderer::LocalBounds() const {
  // Counts bytes, not glyphs: 5 bytes at fontSize 2 give 5 × 2 × 0.6 = 6.
  float width = static_cast<float>(text.size()) * fontSize * AVERAGE_ADVANCE;
  return {Vec3(), Vec3{width * 0.5f, fontSize * 0.5f, 0.0f}};
}

void TextRenderer::Reflect(TypeBuilder<TextRenderer>& type) {
  type.Field("text", &TextRenderer::text)
      .Field("fontSize", &TextRenderer::fontSize)
      .Field("color", &TextRenderer::color)
      .Operation("SetText", &TextRenderer::SetText);
}

}  // namespace engine

ENGINE_REGISTER_AS(engine::TextRenderer, engine::Renderer, "TextRenderer")
