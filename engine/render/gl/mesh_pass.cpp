#include "engine/render/gl/mesh_pass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/render/gl/gl_state.h"
#include "engine/render/gl/shader_sources.h"

namespace engine {

namespace {

constexpr float OPAQUE_ALPHA = 0.999f;
constexpr float NO_FOG_START = 1.0e30f;  // beyond any depth: no fog

// Normals go through the inverse transpose of the placement's rotation and scale, which
// keeps them at right angles to their surfaces under uneven scale: the cofactor matrix
// (whose scale does not matter, normals are normalised after).
struct NormalMatrix {
  float m[3][3];
  bool mirrored;  // the placement turns the shape inside out (a negative scale)

  explicit NormalMatrix(const Mat4& t) {
    auto a = [&t](int r, int c) { return t.At(r, c); };
    m[0][0] = a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1);
    m[0][1] = a(1, 2) * a(2, 0) - a(1, 0) * a(2, 2);
    m[0][2] = a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0);
    m[1][0] = a(0, 2) * a(2, 1) - a(0, 1) * a(2, 2);
    m[1][1] = a(0, 0) * a(2, 2) - a(0, 2) * a(2, 0);
    m[1][2] = a(0, 1) * a(2, 0) - a(0, 0) * a(2, 1);
    m[2][0] = a(0, 1) * a(1, 2) - a(0, 2) * a(1, 1);
    m[2][1] = a(0, 2) * a(1, 0) - a(0, 0) * a(1, 2);
    m[2][2] = a(0, 0) * a(1, 1) - a(0, 1) * a(1, 0);
    // A mirrored placement turns the cofactors inside out.
    mirrored = a(0, 0) * m[0][0] + a(0, 1) * m[0][1] + a(0, 2) * m[0][2] < 0.0f;
    if (mirrored) {
      for (auto& row : m) {
        for (float& v : row) v = -v;
      }
    }
  }
  Vec3 operator*(Vec3 n) const {
    Vec3 out{m[0][0] * n.x + m[0][1] * n.y + m[0][2] * n.z, m[1][0] * n.x + m[1][1] * n.y + m[1][2] * n.z,
             m[2][0] * n.x + m[2][1] * n.y + m[2][2] * n.z};
    return out.Normalized();
  }
};

}  // namespace

MeshPass::~MeshPass() {
  glDeleteVertexArrays(1, &vertexArray_);
  glDeleteBuffers(1, &vertexBuffer_);
  glDeleteBuffers(1, &indexBuffer_);
}

bool MeshPass::Create(std::string* error) {
  if (!program_.Build(shaders::MESH_VERTEX, shaders::MESH_FRAGMENT, error)) return false;
  uniforms_ = {program_.Uniform("uViewProjection"), program_.Uniform("uCameraPosition"),
               program_.Uniform("uCameraForward"),  program_.Uniform("uToLight"),
               program_.Uniform("uLightColor"),     program_.Uniform("uSkyAmbient"),
               program_.Uniform("uGroundAmbient"),  program_.Uniform("uFogColor"),
               program_.Uniform("uFogRange")};
  for (std::size_t k = 0; k < meshes_.size(); ++k) {
    meshes_[k] = BuildMesh(static_cast<MeshKind>(k / DETAILS), static_cast<MeshDetail>(k % DETAILS));
  }
  glGenVertexArrays(1, &vertexArray_);
  glBindVertexArray(vertexArray_);
  glGenBuffers(1, &vertexBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  VertexAttribute(0, 3, GL_FLOAT, false, sizeof(Vertex), offsetof(Vertex, x));
  VertexAttribute(1, 3, GL_FLOAT, false, sizeof(Vertex), offsetof(Vertex, nx));
  VertexAttribute(2, 4, GL_UNSIGNED_BYTE, true, sizeof(Vertex), offsetof(Vertex, r));
  VertexAttribute(3, 1, GL_UNSIGNED_BYTE, true, sizeof(Vertex), offsetof(Vertex, emission));
  glGenBuffers(1, &indexBuffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glBindVertexArray(0);
  return true;
}

void MeshPass::Add(MeshKind kind, MeshDetail detail, const Mat4& model, Rgba color, float emission,
                   float distance) {
  const std::size_t mesh = static_cast<std::size_t>(kind) * DETAILS + static_cast<std::size_t>(detail);
  items_.push_back({&meshes_[mesh], color.a < OPAQUE_ALPHA, distance, model, color, emission});
}

void MeshPass::Append(const Item& item, Vec3 eye) {
  const NormalMatrix normals(item.model);
  const auto base = static_cast<uint32_t>(vertices_.size());
  const uint8_t r = UnitByte(item.color.r);
  const uint8_t g = UnitByte(item.color.g);
  const uint8_t b = UnitByte(item.color.b);
  const uint8_t a = UnitByte(item.color.a);
  const uint8_t e = UnitByte(item.emission);
  for (const MeshVertex& v : item.mesh->vertices) {
    const Vec3 p = item.model.MultiplyPoint(v.position);
    const Vec3 n = normals * v.normal;
    vertices_.push_back({p.x, p.y, p.z, n.x, n.y, n.z, r, g, b, a, e, {0, 0, 0}});
  }
  // Triangles facing away are left out here rather than culled by GL: the same picture, but
  // a software rasteriser no longer sets up half of every closed shape. (b − a) × (c − a)
  // points into the shape (see mesh_builder.h), so a triangle faces the eye when that
  // points away from it. A mirrored placement reverses every triangle's corners, so they
  // are taken the other way round, for this test and for GL's.
  const std::vector<uint16_t>& indices = item.mesh->indices;
  const std::size_t second = normals.mirrored ? 2 : 1;
  const std::size_t third = normals.mirrored ? 1 : 2;
  auto at = [&](uint16_t index) {
    const Vertex& v = vertices_[base + index];
    return Vec3{v.x, v.y, v.z};
  };
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    const Vec3 first = at(indices[i]);
    const Vec3 inward = Vec3::Cross(at(indices[i + second]) - first, at(indices[i + third]) - first);
    if (Vec3::Dot(inward, eye - first) >= 0.0f) continue;
    indices_.insert(indices_.end(), {base + indices[i], base + indices[i + second], base + indices[i + third]});
  }
}

void MeshPass::Draw(const Mat4& viewProjection, Vec3 cameraPosition, Vec3 cameraForward,
                    const SceneLighting& lighting) {
  if (items_.empty()) return;
  // Opaque first, nearest first (the depth test then skips what is hidden); transparent
  // after, farthest first.
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.transparent != b.transparent) return !a.transparent;
    return a.transparent ? a.distance > b.distance : a.distance < b.distance;
  });
  vertices_.clear();
  indices_.clear();
  std::size_t opaqueIndices = 0;
  for (const Item& item : items_) {
    Append(item, cameraPosition);
    if (!item.transparent) opaqueIndices = indices_.size();
  }

  glUseProgram(program_.Id());
  const Uniforms& u = uniforms_;
  auto colour = [](GLint location, Rgba c) { glUniform3f(location, c.r, c.g, c.b); };
  glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, viewProjection.m);
  glUniform3f(u.cameraPosition, cameraPosition.x, cameraPosition.y, cameraPosition.z);
  glUniform3f(u.cameraForward, cameraForward.x, cameraForward.y, cameraForward.z);
  glUniform3f(u.toLight, lighting.toLight.x, lighting.toLight.y, lighting.toLight.z);
  colour(u.lightColor, lighting.lightColor);
  colour(u.skyAmbient, lighting.skyAmbient);
  colour(u.groundAmbient, lighting.groundAmbient);
  colour(u.fogColor, lighting.fogColor);
  if (lighting.fogEnd > lighting.fogStart) {
    glUniform2f(u.fogRange, lighting.fogStart, 1.0f / (lighting.fogEnd - lighting.fogStart));
  } else {
    glUniform2f(u.fogRange, NO_FOG_START, 1.0f);
  }

  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(uint32_t)), indices_.data(),
               GL_STREAM_DRAW);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  if (opaqueIndices > 0) glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(opaqueIndices), GL_UNSIGNED_INT, nullptr);
  if (indices_.size() > opaqueIndices) {
    EnableAlphaBlending();
    glDepthMask(GL_FALSE);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size() - opaqueIndices), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(opaqueIndices * sizeof(uint32_t)));
    glDepthMask(GL_TRUE);
  }
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
}

}  // namespace engine
