// The engine's built-in shapes as triangle lists, at the sizes MeshRenderer promises (box
// 1 × 1 × 1, sphere of diameter 1, capsule and cylinder 1 wide and 2 tall, plane 10 × 10
// facing up), centred on the origin. Built on the CPU once; the GL backend uploads them.
// Round shapes come in two details: fine for what is large on screen, coarse for what is
// small (most of a long track), which a software rasteriser feels.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/vec3.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint16_t> indices;  // three per triangle
};

// Triangles appear counter-clockwise on screen when seen from outside, GL's default front
// face. The scene is left-handed (x right, y up, z forward), so (b − a) × (c − a) of every
// triangle points into the shape, against its normals.
enum class MeshDetail { Fine, Coarse };

MeshData BuildMesh(MeshKind kind, MeshDetail detail = MeshDetail::Fine);

}  // namespace engine
