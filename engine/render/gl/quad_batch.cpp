/*
 * Quads wait on the CPU in vertices_ until Flush uploads and draws them, so the caller must flush
 * after the last Add. Create comes first, with a GL context current. Flush draws with whatever
 * matrix and texture are set at that moment, which is why Begin and SetTexture empty the batch
 * before changing either. Depth and blend state are not kept with the quads, so flush before
 * changing those too.
 */
#include "engine/render/gl/quad_batch.h"

#include <cstddef>

#include "engine/render/gl/gl_state.h"
#include "engine/render/gl/shader_sources.h"

namespace engine {

QuadBatch::~QuadBatch() {
  glDeleteVertexArrays(1, &vertexArray_);
  glDeleteBuffers(1, &vertexBuffer_);
  glDeleteBuffers(1, &indexBuffer_);
}

bool QuadBatch::Create(std::string* error) {
  if (!program_.Build(shaders::QUAD_VERTEX, shaders::QUAD_FRAGMENT, error)) return false;
  viewProjectionLocation_ = program_.Uniform("uViewProjection");
  glUseProgram(program_.Id());
  // The sampler's unit is stored in the program, so setting it once is enough; Flush binds to unit
  // 0 to match.
  glUniform1i(program_.Uniform("uTexture"), 0);

  glGenVertexArrays(1, &vertexArray_);
  glBindVertexArray(vertexArray_);
  glGenBuffers(1, &vertexBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  VertexAttribute(0, 3, GL_FLOAT, false, sizeof(Vertex), offsetof(Vertex, x));
  VertexAttribute(1, 2, GL_FLOAT, false, sizeof(Vertex), offsetof(Vertex, u));
  VertexAttribute(2, 4, GL_UNSIGNED_BYTE, true, sizeof(Vertex), offsetof(Vertex, r));

  std::vector<uint16_t> indices;
  indices.reserve(MAX_QUADS * 6);
  // Two triangles share the diagonal from corner 0 to corner 2: quad 1 gives 4, 5, 6 and 4, 6, 7.
  // The last quad starts at 65532 and ends at 65535, the largest 16-bit index.
  for (std::size_t q = 0; q < MAX_QUADS; ++q) {
    auto base = static_cast<uint16_t>(q * 4);
    indices.insert(indices.end(), {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2), base,
                                   static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3)});
  }
  glGenBuffers(1, &indexBuffer_);
  // The vertex array records this binding, so it must still be bound here; Flush then gets the
  // indices back by binding the array alone.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)), indices.data(),
               GL_STATIC_DRAW);
  glBindVertexArray(0);
  vertices_.reserve(1024);
  return true;
}

void QuadBatch::Begin(const Mat4& viewProjection) {
  Flush();
  glUseProgram(program_.Id());
  glUniformMatrix4fv(viewProjectionLocation_, 1, GL_FALSE, viewProjection.m);
}

void QuadBatch::SetTexture(GLuint texture) {
  if (texture == texture_) return;
  Flush();
  texture_ = texture;
}

void QuadBatch::Add(const QuadCorner (&corners)[4], const Rgba (&colors)[4]) {
  // The index buffer covers no more than MAX_QUADS quads, so a full batch is drawn before another
  // is added.
  if (vertices_.size() >= MAX_QUADS * 4) Flush();
  for (int i = 0; i < 4; ++i) {
    const QuadCorner& c = corners[i];
    const Rgba& k = colors[i];
    vertices_.push_back({c.position.x, c.position.y, c.position.z, c.u, c.v, UnitByte(k.r), UnitByte(k.g), UnitByte(k.b), UnitByte(k.a)});
  }
}

void QuadBatch::Flush() {
  if (vertices_.empty()) return;
  glUseProgram(program_.Id());
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STREAM_DRAW);
  // Six indices for every four vertices: 3 quads are 12 vertices and 18 indices.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(vertices_.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
  glBindVertexArray(0);
  vertices_.clear();
}

}  // namespace engine
