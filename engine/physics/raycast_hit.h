// The nearest thing a ray cast met: which collider, where, facing where, how far along.
#pragma once

#include <limits>

#include "engine/core/vec3.h"
#include "engine/scene/ref.h"

namespace engine {

class Collider;

// A ray cast without a length limit.
inline constexpr float UNLIMITED_DISTANCE = std::numeric_limits<float>::infinity();

// Whether ray casts meet trigger volumes. They do by default, so a door's trigger volume is
// also what the character's forward ray finds.
enum class TriggerQuery { Collide, Ignore };

struct RaycastHit {
  Ref<Collider> collider;
  Vec3 point;
  Vec3 normal;
  float distance = 0.0f;
};

}  // namespace engine
