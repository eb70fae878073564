// The look-at step shared by LookAtCamera and LookAtTargetObject: a designer's zero up hint
// reads as the world's up, and a point on top of the object gives no direction at all.
#pragma once

#include <optional>

#include "engine/core/quat.h"
#include "engine/core/vec3.h"

namespace Verdane::Utility {

// Stores the world's up back into a zero hint, so the designer sees what is used.
inline void FixZeroUp(engine::Vec3& worldUp) {
  if (worldUp.SqrLength() == 0.0f) worldUp = engine::Vec3::Up();
}

// The rotation whose forward axis points from `from` at `to`, or nothing when they meet.
inline std::optional<engine::Quat> LookRotationAt(engine::Vec3 from, engine::Vec3 to, engine::Vec3 worldUp) {
  engine::Vec3 direction = to - from;
  if (direction.Normalized().SqrLength() == 0.0f) return std::nullopt;
  return engine::Quat::LookRotation(direction, worldUp);
}

}  // namespace Verdane::Utility
