// WorldQuadPass: what is drawn as flat quads in the scene, after the meshes, blended, depth
// tested without depth writes: sprite renderers (in their object's x-y plane, farthest
// first), line renderers (each segment a quad turned towards the camera, width and colour
// running from the first point to the last by length) and particles (squares facing the
// camera, from every ParticleDrawSource) and text renderers (in their object's x-y plane, after
// the sprites, farthest first).
#pragma once

#include <span>
#include <vector>

#include "engine/core/mat4.h"
#include "engine/render/font_atlas.h"
#include "engine/render/gl/material_look.h"
#include "engine/render/gl/quad_batch.h"
#include "engine/render/gl/text_layout.h"
#include "engine/render/gl/texture_cache.h"
#include "engine/render/particle_draw_source.h"

namespace engine {

class Camera;
class LineRenderer;
class SpriteRenderer;
class TextRenderer;

class WorldQuadPass {
 public:
  void Clear();
  void AddSprite(const SpriteRenderer& sprite, float distance) { sprites_.push_back({&sprite, distance}); }
  void AddLine(const LineRenderer& line) { lines_.push_back(&line); }
  void AddText(const TextRenderer& text, float distance) { texts_.push_back({&text, distance}); }

  void Draw(const Mat4& viewProjection, const Camera& camera, std::span<ParticleDrawSource* const> particles,
            QuadBatch& batch, TextureCache& textures, MaterialLooks& looks, const FontAtlas& font, GLuint fontTexture);

 private:
  template <class R>
  struct Item {
    const R* renderer;
    float distance;
  };
  void DrawSprite(const SpriteRenderer& sprite, QuadBatch& batch, TextureCache& textures, MaterialLooks& looks);
  void DrawLine(const LineRenderer& line, Vec3 cameraPosition, QuadBatch& batch, MaterialLooks& looks);
  void DrawText(const TextRenderer& text, QuadBatch& batch, MaterialLooks& looks, const FontAtlas& font);

  std::vector<Item<SpriteRenderer>> sprites_;
  std::vector<Item<TextRenderer>> texts_;
  std::vector<const LineRenderer*> lines_;
  std::vector<Vec3> points_;
  std::vector<DrawnParticle> particles_;
  TextLayout layout_;
  std::vector<GlyphQuad> glyphs_;
};

}  // namespace engine
