// AutoRotator: spins its object about its own axes at a steady rate of Euler degrees per
// second of game time (props, gems), so pausing the game holds it.
#pragma once

#include "engine/core/vec3.h"
#include "engine/scene/component.h"

namespace Verdane::Utility {

class AutoRotator : public engine::Component {
 public:
  void Update() override;

  static void Reflect(engine::TypeBuilder<AutoRotator>& type);

 private:
  engine::Vec3 Speed;  // Euler degrees per second, designer-set
};

}  // namespace Verdane::Utility
