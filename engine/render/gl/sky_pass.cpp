#include "engine/render/gl/sky_pass.h"

#include <algorithm>
#include <cmath>

#include "engine/render/gl/gl_state.h"

namespace engine {

namespace {

// Far enough along the level view for the projected point to sit on the horizon.
constexpr float HORIZON_DISTANCE = 1.0e4f;
// Where the zenith colour is reached, in area heights above the horizon.
constexpr float ZENITH_ABOVE_HORIZON = 0.5f;

}  // namespace

float HorizonHeight(const Mat4& viewProjection, Vec3 eye, Vec3 forward, float areaHeight) {
  const Vec3 level{forward.x, 0.0f, forward.z};
  if (level.Length() < 1e-4f) return forward.y < 0.0f ? areaHeight * 2.0f : -areaHeight;
  float w = 0.0f;
  const Vec3 clip = viewProjection.MultiplyPointProjective(eye + level.Normalized() * HORIZON_DISTANCE, &w);
  if (w <= 0.0f) return forward.y < 0.0f ? areaHeight * 2.0f : -areaHeight;
  return (clip.y * 0.5f + 0.5f) * areaHeight;
}

void SkyPass::Draw(float horizon, Vec2 area, Rgba horizonColor, Rgba topColor, QuadBatch& batch,
                   TextureCache& textures) {
  // Opaque quads in the quad passes' one state, on the near plane of a screen projection.
  BeginBlendedQuadState();
  batch.Begin(Mat4::Orthographic(0.0f, area.x, 0.0f, area.y, 0.0f, 1.0f));
  batch.SetTexture(textures.White());
  const float h = std::clamp(horizon, 0.0f, area.y);
  auto band = [&](float bottom, float top, Rgba lower, Rgba upper) {
    const QuadCorner corners[4] = {{{0, bottom, 0}, 0, 0}, {{area.x, bottom, 0}, 1, 0}, {{area.x, top, 0}, 1, 1},
                                   {{0, top, 0}, 0, 1}};
    batch.Add(corners, {lower, lower, upper, upper});
  };
  if (h > 0.0f) band(0.0f, h, horizonColor, horizonColor);
  if (h < area.y) {
    // The colour at the top of the area is the share of the climb from the horizon to a
    // zenith half an area height above it, so a horizon low on the screen shows more blue.
    const float reach = std::clamp((area.y - horizon) / (area.y * ZENITH_ABOVE_HORIZON), 0.0f, 1.0f);
    band(h, area.y, horizonColor, Rgba::Lerp(horizonColor, topColor, reach));
  }
  batch.Flush();
  glDepthMask(GL_TRUE);
}

}  // namespace engine
