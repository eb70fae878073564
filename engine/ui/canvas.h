// Canvas: the root of a tree of interface rectangles. A screen-space canvas covers the whole
// screen; its units are pixels divided by `scaleFactor`. World-space canvases sit in the scene
// like any object and take no part in the pointer test.
#pragma once

#include "engine/scene/component.h"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas final : public Component {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  float scaleFactor = 1.0f;
  int sortingOrder = 0;  // canvases of higher order draw, and take the pointer, on top

  // Rectangles keep the canvas they lie on: they look again when one comes or goes.
  Canvas();
  ~Canvas() override;

  float ScaleFactor() const { return scaleFactor > 0.0f ? scaleFactor : 1.0f; }
  void SetScaleFactor(float factor) { scaleFactor = factor; }
  bool IsScreenSpace() const { return renderMode != RenderMode::WorldSpace; }

  static void Reflect(TypeBuilder<Canvas>& type);
};

}  // namespace engine
