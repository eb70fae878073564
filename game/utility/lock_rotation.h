// LockRotation: holds its object's world rotation at the one it had when created, whatever
// its parents do; the position stays free.
#pragma once

#include "engine/core/quat.h"
#include "engine/scene/component.h"

namespace Verdane::Utility {

class LockRotation : public engine::Component {
 public:
  void Awake() override;
  void Update() override;

  static void Reflect(engine::TypeBuilder<LockRotation>& type);

 private:
  engine::Quat initialRotation;
};

}  // namespace Verdane::Utility
