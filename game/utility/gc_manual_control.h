// GCManualControl: puts the garbage collector in manual mode and asks for an incremental
// collection in every frame whose game time is an exact multiple of `collectInterval`.
#pragma once

#include "engine/scene/component.h"

namespace Verdane::Utility {

class GCManualControl : public engine::Component {
 public:
  int collectInterval = 0;  // seconds; 0 never collects (the remainder of a division by 0 is no number)

  void Awake() override;
  void Update() override;

  static void Reflect(engine::TypeBuilder<GCManualControl>& type);
};

}  // namespace Verdane::Utility
