/*
 * Checks the geometry that BuildMesh returns for a table of shape and detail pairs. Each
 * parameterised test builds the mesh anew from its own row and walks the vertices or the index
 * triples, so the tests share no state and can run in any order. A last test stands outside the
 * table and compares the triangle counts of the two detail levels.
 */
#include "engine/render/gl/mesh_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "support/expect_near.h"

namespace {

using engine::MeshKind;
using engine::Vec3;

using engine::MeshDetail;

struct ShapeCase {
  MeshKind kind;
  MeshDetail detail;
  const char* name;
  bool closed;  // normals point away from the centre
};

const ShapeCase SHAPES[] = {{MeshKind::Box, MeshDetail::Fine, "Box", true},
                            {MeshKind::Sphere, MeshDetail::Fine, "Sphere", true},
                            {MeshKind::Sphere, MeshDetail::Coarse, "CoarseSphere", true},
                            {MeshKind::Capsule, MeshDetail::Fine, "Capsule", true},
                            {MeshKind::Capsule, MeshDetail::Coarse, "CoarseCapsule", true},
                            {MeshKind::Cylinder, MeshDetail::Fine, "Cylinder", true},
                            {MeshKind::Cylinder, MeshDetail::Coarse, "CoarseCylinder", true},
                            {MeshKind::Plane, MeshDetail::Fine, "Plane", false}};

class MeshBuilderTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(MeshBuilderTest, FillsTheBoundsTheRendererReports) {
  engine::MeshData mesh = engine::BuildMesh(GetParam().kind, GetParam().detail);
  engine::MeshRenderer renderer;
  renderer.mesh = GetParam().kind;
  // The renderer is told the kind but not the detail, so coarse and fine rows of a shape are held
  // to the same bounds: a coarse mesh must still reach the extremes.
  const engine::Bounds expected = renderer.LocalBounds();
  // Starting from a real vertex keeps the origin out of the extent; front() needs a mesh with at
  // least one vertex.
  Vec3 lo = mesh.vertices.front().position;
  Vec3 hi = lo;
  for (const engine::MeshVertex& v : mesh.vertices) {
    lo = {std::fmin(lo.x, v.position.x), std::fmin(lo.y, v.position.y), std::fmin(lo.z, v.position.z)};
    hi = {std::fmax(hi.x, v.position.x), std::fmax(hi.y, v.position.y), std::fmax(hi.z, v.position.z)};
  }
  const Vec3 wantLo = expected.Min();
  const Vec3 wantHi = expected.Max();
  test::ExpectNear(lo, wantLo);
  test::ExpectNear(hi, wantHi);
}

TEST_P(MeshBuilderTest, NormalsAreUnitAndPointOutwards) {
  engine::MeshData mesh = engine::BuildMesh(GetParam().kind, GetParam().detail);
  for (const engine::MeshVertex& v : mesh.vertices) {
    EXPECT_NEAR(v.normal.Length(), 1.0f, 1e-4f);
    if (GetParam().closed) {
      // A positive dot product means the normal lies within 90 degrees of the direction from the
      // origin to the vertex, which is outwards for a shape centred there.
      EXPECT_GT(Vec3::Dot(v.normal, v.position), 0.0f) << "at " << v.position.x << ", " << v.position.y << ", "
                                                       << v.position.z;
    } else {
      EXPECT_EQ(v.normal, Vec3::Up());
    }
  }
}

TEST_P(MeshBuilderTest, EveryTriangleIndexesTheMeshAndHasArea) {
  engine::MeshData mesh = engine::BuildMesh(GetParam().kind, GetParam().detail);
  ASSERT_FALSE(mesh.indices.empty());
  // Fatal, because the loop reads i + 1 and i + 2 and a leftover index would take it past the end.
  ASSERT_EQ(mesh.indices.size() % 3, 0u);
  for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
    ASSERT_LT(std::max({mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]}), mesh.vertices.size());
    const Vec3 a = mesh.vertices[mesh.indices[i]].position;
    const Vec3 b = mesh.vertices[mesh.indices[i + 1]].position;
    const Vec3 c = mesh.vertices[mesh.indices[i + 2]].position;
    // The cross product's length is twice the triangle's area, so two corners at the same place
    // give zero and fail.
    EXPECT_GT(Vec3::Cross(b - a, c - a).Length(), 1e-6f) << "triangle " << i / 3;
  }
}

TEST(MeshDetailTest, CoarseShapesHaveAtMostHalfTheTriangles) {
  for (MeshKind kind : {MeshKind::Sphere, MeshKind::Capsule, MeshKind::Cylinder}) {
    // Doubling the coarse side avoids rounding a halved count: 300 coarse indices pass against 600
    // fine ones but not against 597.
    EXPECT_LE(engine::BuildMesh(kind, MeshDetail::Coarse).indices.size() * 2,
              engine::BuildMesh(kind, MeshDetail::Fine).indices.size());
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, MeshBuilderTest, ::testing::ValuesIn(SHAPES),
                         [](const auto& shape) { return std::string(shape.param.name); });

}  // namespace
