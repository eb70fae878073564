// The ground (or sea) plane of an Environment: the built-in plane shape laid flat at the
// environment's height under the camera and stretched to its far clip plane, so it reaches
// the horizon wherever the camera goes; the fog blends its far part into the sky.
#pragma once

#include "engine/core/mat4.h"
#include "engine/core/vec3.h"

namespace engine {

// The placement of the 10 × 10 plane shape centred under `eye` at world height `height`,
// reaching `reach` units from the eye on every side.
Mat4 GroundPlacement(Vec3 eye, float height, float reach);

}  // namespace engine
