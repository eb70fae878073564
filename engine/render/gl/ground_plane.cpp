/*
 * Sizes and centres the ground plane: a reach of 50 gives scale 10, so 100 units across.
 */
#include "engine/render/gl/ground_plane.h"

namespace engine {

namespace {

constexpr float PLANE_SHAPE_SIZE = 10.0f;  // MeshRenderer's plane

}  // namespace

Mat4 GroundPlacement(Vec3 eye, float height, float reach) {
  const float scale = 2.0f * reach / PLANE_SHAPE_SIZE;
  return Mat4::TRS({eye.x, height, eye.z}, Quat::Identity(), {scale, 1.0f, scale});
}

}  // namespace engine
