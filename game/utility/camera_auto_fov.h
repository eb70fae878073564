// CameraAutoFOV: fits the main camera's vertical field of view to its aspect ratio when
// created, so that every screen shows the horizontal extent a reference screen shows (60°
// vertical on a portrait 9:16 screen, to start with).
#pragma once

#include "engine/scene/component.h"

namespace Verdane::Utility {

class CameraAutoFOV : public engine::Component {
 public:
  float referenceVerticalFOV = 60.0f;    // degrees
  float referenceAspectRatio = 0.5625f;  // width / height

  void Awake() override;

  static void Reflect(engine::TypeBuilder<CameraAutoFOV>& type);
};

}  // namespace Verdane::Utility
