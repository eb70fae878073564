// TextRenderer: a line of text in the scene, in the object's x-y plane, centred on its
// position and tinted by `color`: signs and labels on the ground (the score tiles'
// multipliers). The GL backend draws it with the interface's font.
#pragma once

#include <string>

#include "engine/core/rgba.h"
#include "engine/render/renderer.h"

namespace engine {

class TextRenderer final : public Renderer {
 public:
  // A glyph's advance is about this share of the line height, for the bounds.
  static constexpr float AVERAGE_ADVANCE = 0.6f;

  std::string text;
  float fontSize = 1.0f;  // line height in scene units
  Rgba color = Rgba::White();

  void SetText(std::string value) { text = std::move(value); }
  Bounds LocalBounds() const override;

  static void Reflect(TypeBuilder<TextRenderer>& type);
};

}  // namespace engine
