// CanvasScaler: keeps a screen-space canvas laid out for a reference screen width, so an
// interface designed for 1080 pixels across looks the same on any screen: the canvas's
// scale factor follows the screen's width.
#pragma once

#include "engine/scene/component.h"

namespace engine {

class CanvasScaler final : public Component {
 public:
  float referenceWidth = 1080.0f;

  void OnEnable() override { Apply(); }
  void LateUpdate() override { Apply(); }

  static void Reflect(TypeBuilder<CanvasScaler>& type);

 private:
  void Apply();
};

}  // namespace engine
