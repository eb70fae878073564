// DevCameraRotator: a developer aid that turns its object about its own vertical axis at a
// steady 120 degrees per second of game time (a turntable for looking at models).
#pragma once

#include "engine/scene/component.h"

namespace Verdane::Utility {

class DevCameraRotator : public engine::Component {
 public:
  static constexpr float DEGREES_PER_SECOND = 120.0f;

  void Update() override;

  static void Reflect(engine::TypeBuilder<DevCameraRotator>& type);
};

}  // namespace Verdane::Utility
