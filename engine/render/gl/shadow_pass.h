// ShadowPass: the blob shadows of the visible BlobShadow renderers, each a soft dark disc
// lying flat on the ground, drawn after the opaque shapes (so they darken the floor they lie
// on, depth tested) and before the other quads. A shadow fades with the distance fog, as the
// floor under it does.
#pragma once

#include <vector>

#include "engine/core/mat4.h"
#include "engine/render/gl/mesh_pass.h"
#include "engine/render/gl/quad_batch.h"
#include "engine/render/gl/texture_cache.h"

namespace engine {

class BlobShadow;

class ShadowPass {
 public:
  void Clear() { shadows_.clear(); }
  void Add(const BlobShadow& shadow) { shadows_.push_back(&shadow); }
  void Draw(const Mat4& viewProjection, Vec3 eye, Vec3 forward, const SceneLighting& lighting, QuadBatch& batch,
            TextureCache& textures);

 private:
  std::vector<const BlobShadow*> shadows_;
};

}  // namespace engine
