/*
 * Turns each gathered shadow into one black quad, level in x and z, and sends them all through the
 * shared QuadBatch with one texture. The list holds pointers and Draw leaves it filled, so the
 * shadows must outlive Draw and Clear must come before the next gathering.
 */
#include "engine/render/gl/shadow_pass.h"

#include "engine/core/math_util.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/gl/gl_state.h"
#include "engine/render/gl/material_look.h"

namespace engine {

void ShadowPass::Draw(const Mat4& viewProjection, Vec3 eye, Vec3 forward, const SceneLighting& lighting,
                      QuadBatch& batch, TextureCache& textures) {
  if (shadows_.empty()) return;
  BeginBlendedQuadState();
  batch.Begin(viewProjection);
  batch.SetTexture(textures.Blob());
  const bool fog = lighting.fogEnd > lighting.fogStart;
  for (const BlobShadow* shadow : shadows_) {
    const BlobShadow::Disc disc = shadow->Current();
    float opacity = disc.opacity;
    // With fog from 20 to 60, a disc at depth 30 keeps 0.75 of its opacity.
    if (fog) opacity *= 1.0f - InverseLerp(lighting.fogStart, lighting.fogEnd, Vec3::Dot(disc.center - eye, forward));
    if (opacity < INVISIBLE_ALPHA) continue;
    const Vec3 c = disc.center;
    const float r = disc.radius;
    const QuadCorner corners[4] = {{{c.x - r, c.y, c.z - r}, 0, 1},
                                   {{c.x + r, c.y, c.z - r}, 1, 1},
                                   {{c.x + r, c.y, c.z + r}, 1, 0},
                                   {{c.x - r, c.y, c.z + r}, 0, 0}};
    batch.Add(corners, Rgba(0.0f, 0.0f, 0.0f, opacity));
  }
  // Flushed before the depth mask changes, as the quads are not drawn until here.
  batch.Flush();
  glDepthMask(GL_TRUE);
}

}  // namespace engine
