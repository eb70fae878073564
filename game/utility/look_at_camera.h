// LookAtCamera: keeps its object facing the main camera after everything else has moved
// this frame (labels and signs that must read from wherever the camera is).
#pragma once

#include "engine/core/quat.h"
#include "engine/core/vec3.h"
#include "engine/scene/component.h"

namespace Verdane::Utility {

class LookAtCamera : public engine::Component {
 public:
  engine::Vec3 worldUp = engine::Vec3::Up();
  // Applies the rotation the object started with after the look rotation, in its own frame.
  bool KeepOriginalRotation = false;
  engine::Vec3 additionalRotation;  // Euler degrees, applied last

  void Start() override;
  void LateUpdate() override;

  static void Reflect(engine::TypeBuilder<LookAtCamera>& type);

 private:
  engine::Quat _original;
};

}  // namespace Verdane::Utility
