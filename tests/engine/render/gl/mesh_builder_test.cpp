#include "engine/render/gl/mesh_builder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::MeshKind;
using engine::Vec3;

struct ShapeCase {
  MeshKind kind;
  const char* name;
  bool closed;  // normals point away from the centre
};

const ShapeCase SHAPES[] = {{MeshKind::Box, "Box", true},
                            {MeshKind::Sphere, "Sphere", true},
                            {MeshKind::Capsule, "Capsule", true},
                            {MeshKind::Cylinder, "Cylinder", true},
                            {MeshKind::Plane, "Plane", false}};

class MeshBuilderTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(MeshBuilderTest, FillsTheBoundsTheRendererReports) {
  engine::MeshData mesh = engine::BuildMesh(GetParam().kind);
  engine::MeshRenderer renderer;
  renderer.mesh = GetParam().kind;
  const engine::Bounds expected = renderer.LocalBounds();
  Vec3 lo = mesh.vertices.front().position;
  Vec3 hi = lo;
  for (const engine::MeshVertex& v : mesh.vertices) {
    lo = {std::fmin(lo.x, v.position.x), std::fmin(lo.y, v.position.y), std::fmin(lo.z, v.position.z)};
    hi = {std::fmax(hi.x, v.position.x), std::fmax(hi.y, v.position.y), std::fmax(hi.z, v.position.z)};
  }
  const Vec3 wantLo = expected.Min();
  const Vec3 wantHi = expected.Max();
  EXPECT_NEAR(lo.x, wantLo.x, 1e-4f);
  EXPECT_NEAR(lo.y, wantLo.y, 1e-4f);
  EXPECT_NEAR(lo.z, wantLo.z, 1e-4f);
  EXPECT_NEAR(hi.x, wantHi.x, 1e-4f);
  EXPECT_NEAR(hi.y, wantHi.y, 1e-4f);
  EXPECT_NEAR(hi.z, wantHi.z, 1e-4f);
}

TEST_P(MeshBuilderTest, NormalsAreUnitAndPointOutwards) {
  engine::MeshData mesh = engine::BuildMesh(GetParam().kind);
  for (const engine::MeshVertex& v : mesh.vertices) {
    EXPECT_NEAR(v.normal.Length(), 1.0f, 1e-4f);
    if (GetParam().closed) {
      EXPECT_GT(Vec3::Dot(v.normal, v.position), 0.0f) << "at " << v.position.x << ", " << v.position.y << ", "
                                                       << v.position.z;
    } else {
      EXPECT_EQ(v.normal, Vec3::Up());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, MeshBuilderTest, ::testing::ValuesIn(SHAPES),
                         [](const auto& shape) { return std::string(shape.param.name); });

}  // namespace
