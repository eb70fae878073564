// SkyPass: the sky behind the scene, a gradient from the horizon colour at the horizon up to
// the zenith colour at the top of the game area, drawn over the clear before the shapes. The
// horizon follows the camera's pitch, so the sky meets the fogged ground where it should.
#pragma once

#include "engine/core/mat4.h"
#include "engine/core/rgba.h"
#include "engine/core/vec2.h"
#include "engine/render/gl/quad_batch.h"
#include "engine/render/gl/texture_cache.h"

namespace engine {

// Height of the horizon in the game area, in pixels from its bottom (it may lie outside):
// where the camera's level view direction meets the screen. A camera looking straight down
// puts it above the top, straight up below the bottom.
float HorizonHeight(const Mat4& viewProjection, Vec3 eye, Vec3 forward, float areaHeight);

class SkyPass {
 public:
  void Draw(float horizon, Vec2 area, Rgba horizonColor, Rgba topColor, QuadBatch& batch, TextureCache& textures);
};

}  // namespace engine
