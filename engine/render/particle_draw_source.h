// ParticleDrawSource: what a particle effect offers the renderer. While it is live it joins
// the render system (RenderSystem::AddParticleSource, and Remove... when it stops); each
// frame the backend asks every source for its particles and draws each one as a square
// facing the camera, `size` scene units across, in its colour (alpha blended, a soft round
// shape), after the scene's other transparent things.
#pragma once

#include <vector>

#include "engine/core/rgba.h"
#include "engine/core/vec3.h"

namespace engine {

struct DrawnParticle {
  Vec3 position;  // world space
  Rgba color = Rgba::White();
  float size = 1.0f;
};

class ParticleDrawSource {
 public:
  virtual ~ParticleDrawSource() = default;
  // Appends the particles to draw this frame (the live ones, already aged and coloured).
  virtual void AppendParticles(std::vector<DrawnParticle>& out) const = 0;
};

}  // namespace engine
