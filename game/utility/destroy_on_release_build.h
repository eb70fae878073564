// DestroyOnReleaseBuild: marks a debug-only object (test buttons, level pickers), which
// destroys itself as it is created in a release build.
#pragma once

#include "engine/scene/component.h"

namespace Verdane::Utility {

class DestroyOnReleaseBuild : public engine::Component {
 public:
  void Awake() override;

  static void Reflect(engine::TypeBuilder<DestroyOnReleaseBuild>& type);
};

}  // namespace Verdane::Utility
