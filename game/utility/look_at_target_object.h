// LookAtTargetObject: keeps its object facing a scene object named by a value reference (an
// inline object or a shared variable that a level fills in later), after everything else
// has moved this frame. It waits while the reference holds no object.
#pragma once

#include "engine/core/vec3.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "game/shared/value_ref.h"

namespace Verdane::Utility {

class LookAtTargetObject : public engine::Component {
 public:
  ValueRef<engine::GameObject> target;
  engine::Vec3 worldUp = engine::Vec3::Up();
  engine::Vec3 postRotation;  // Euler degrees, applied after the look rotation

  void LateUpdate() override;

  static void Reflect(engine::TypeBuilder<LookAtTargetObject>& type);
};

}  // namespace Verdane::Utility
