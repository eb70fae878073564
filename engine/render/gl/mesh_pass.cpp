#include "engine/render/gl/mesh_pass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/render/gl/gl_state.h"
#include "engine/render/gl/mesh_builder.h"
#include "engine/render/gl/shader_sources.h"

namespace engine {

namespace {

constexpr GLuint POSITION = 0;
constexpr GLuint NORMAL = 1;
constexpr GLuint MODEL = 2;       // four columns
constexpr GLuint NORMAL_MATRIX = 6;  // three columns
constexpr GLuint COLOR = 9;
constexpr GLuint EMISSION = 10;
constexpr float OPAQUE_ALPHA = 0.999f;

// The inverse transpose of the placement's rotation and scale, which keeps normals at right
// angles to their surfaces under uneven scale: the cofactor matrix over the determinant.
void NormalMatrix(const Mat4& m, float out[9]) {
  auto a = [&m](int r, int c) { return m.At(r, c); };
  float c00 = a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1);
  float c01 = a(1, 2) * a(2, 0) - a(1, 0) * a(2, 2);
  float c02 = a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0);
  float c10 = a(0, 2) * a(2, 1) - a(0, 1) * a(2, 2);
  float c11 = a(0, 0) * a(2, 2) - a(0, 2) * a(2, 0);
  float c12 = a(0, 1) * a(2, 0) - a(0, 0) * a(2, 1);
  float c20 = a(0, 1) * a(1, 2) - a(0, 2) * a(1, 1);
  float c21 = a(0, 2) * a(1, 0) - a(0, 0) * a(1, 2);
  float c22 = a(0, 0) * a(1, 1) - a(0, 1) * a(1, 0);
  float det = a(0, 0) * c00 + a(0, 1) * c01 + a(0, 2) * c02;
  float inv = std::fabs(det) > 1e-12f ? 1.0f / det : 1.0f;
  // Column-major, as GL reads a mat3: element (row, col) at col * 3 + row.
  const float rows[3][3] = {{c00, c01, c02}, {c10, c11, c12}, {c20, c21, c22}};
  for (int col = 0; col < 3; ++col) {
    for (int row = 0; row < 3; ++row) out[col * 3 + row] = rows[row][col] * inv;
  }
}

const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

}  // namespace

MeshPass::~MeshPass() {
  for (GpuMesh& m : meshes_) {
    glDeleteVertexArrays(1, &m.vertexArray);
    glDeleteBuffers(1, &m.vertices);
    glDeleteBuffers(1, &m.indices);
  }
  glDeleteBuffers(1, &instanceBuffer_);
}

bool MeshPass::Create(std::string* error) {
  if (!program_.Build(shaders::MESH_VERTEX, shaders::MESH_FRAGMENT, error)) return false;
  glGenBuffers(1, &instanceBuffer_);
  for (std::size_t k = 0; k < KINDS; ++k) {
    MeshData data = BuildMesh(static_cast<MeshKind>(k));
    GpuMesh& m = meshes_[k];
    glGenVertexArrays(1, &m.vertexArray);
    glBindVertexArray(m.vertexArray);
    glGenBuffers(1, &m.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(POSITION);
    glVertexAttribPointer(POSITION, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(NORMAL);
    glVertexAttribPointer(NORMAL, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, normal)));
    glGenBuffers(1, &m.indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    m.indexCount = static_cast<GLsizei>(data.indices.size());
    for (GLuint a = MODEL; a <= EMISSION; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
  }
  glBindVertexArray(0);
  return true;
}

void MeshPass::Add(MeshKind kind, const Mat4& model, Rgba color, float emission, float distance) {
  Item& item = items_.emplace_back();
  item.kind = kind;
  item.transparent = color.a < OPAQUE_ALPHA;
  item.distance = distance;
  std::copy(std::begin(model.m), std::end(model.m), item.instance.model);
  NormalMatrix(model, item.instance.normal);
  item.instance.color[0] = color.r;
  item.instance.color[1] = color.g;
  item.instance.color[2] = color.b;
  item.instance.color[3] = color.a;
  item.instance.emission = emission;
}

void MeshPass::DrawRun(MeshKind kind, std::size_t first, std::size_t count) {
  const GpuMesh& m = meshes_[static_cast<std::size_t>(kind)];
  glBindVertexArray(m.vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const std::size_t base = first * sizeof(Instance);
  for (GLuint c = 0; c < 4; ++c) {
    glVertexAttribPointer(MODEL + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          Offset(base + offsetof(Instance, model) + c * 4 * sizeof(float)));
  }
  for (GLuint c = 0; c < 3; ++c) {
    glVertexAttribPointer(NORMAL_MATRIX + c, 3, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          Offset(base + offsetof(Instance, normal) + c * 3 * sizeof(float)));
  }
  glVertexAttribPointer(COLOR, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), Offset(base + offsetof(Instance, color)));
  glVertexAttribPointer(EMISSION, 1, GL_FLOAT, GL_FALSE, sizeof(Instance), Offset(base + offsetof(Instance, emission)));
  glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(count));
}

void MeshPass::Draw(const Mat4& viewProjection, Vec3 cameraPosition, Vec3 cameraForward,
                    const SceneLighting& lighting) {
  if (items_.empty()) return;
  // Opaque first, grouped by shape, nearest first (the depth test then skips what is hidden);
  // transparent after, farthest first.
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.transparent != b.transparent) return !a.transparent;
    if (a.transparent) return a.distance > b.distance;
    if (a.kind != b.kind) return a.kind < b.kind;
    return a.distance < b.distance;
  });
  upload_.clear();
  for (const Item& item : items_) upload_.push_back(item.instance);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(upload_.size() * sizeof(Instance)), upload_.data(),
               GL_STREAM_DRAW);

  glUseProgram(program_.Id());
  glUniformMatrix4fv(program_.Uniform("uViewProjection"), 1, GL_FALSE, viewProjection.m);
  glUniform3f(program_.Uniform("uCameraPosition"), cameraPosition.x, cameraPosition.y, cameraPosition.z);
  glUniform3f(program_.Uniform("uCameraForward"), cameraForward.x, cameraForward.y, cameraForward.z);
  glUniform3f(program_.Uniform("uToLight"), lighting.toLight.x, lighting.toLight.y, lighting.toLight.z);
  glUniform3f(program_.Uniform("uLightColor"), lighting.lightColor.r, lighting.lightColor.g, lighting.lightColor.b);
  glUniform3f(program_.Uniform("uSkyAmbient"), lighting.skyAmbient.r, lighting.skyAmbient.g, lighting.skyAmbient.b);
  glUniform3f(program_.Uniform("uGroundAmbient"), lighting.groundAmbient.r, lighting.groundAmbient.g,
              lighting.groundAmbient.b);
  glUniform3f(program_.Uniform("uFogColor"), lighting.fogColor.r, lighting.fogColor.g, lighting.fogColor.b);
  bool fog = lighting.fogEnd > lighting.fogStart;
  glUniform2f(program_.Uniform("uFogRange"), lighting.fogStart, fog ? 1.0f / (lighting.fogEnd - lighting.fogStart) : 0.0f);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  bool blending = false;
  std::size_t runStart = 0;
  for (std::size_t i = 1; i <= items_.size(); ++i) {
    const Item& first = items_[runStart];
    if (i < items_.size() && items_[i].kind == first.kind && items_[i].transparent == first.transparent) continue;
    if (first.transparent && !blending) {
      blending = true;
      EnableAlphaBlending();
      glDepthMask(GL_FALSE);
    }
    DrawRun(first.kind, runStart, i - runStart);
    runStart = i;
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
}

}  // namespace engine
