// What the backend's passes share: GL state settings and vertex-format helpers.
#pragma once

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace engine {

// A colour channel in [0, 1] as a normalised byte.
inline uint8_t UnitByte(float channel) {
  return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

// Points attribute `index` of the bound vertex array at `offset` bytes into each vertex of
// the bound array buffer, and enables it.
inline void VertexAttribute(GLuint index, GLint size, GLenum type, bool normalized, GLsizei stride,
                            std::size_t offset) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, size, type, normalized ? GL_TRUE : GL_FALSE, stride,
                        reinterpret_cast<const void*>(offset));
}

// Blends colour by the source's opacity and keeps the framebuffer opaque, so screenshots
// read back with full alpha wherever something translucent was drawn.
inline void EnableAlphaBlending() {
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// Depth-tested against the scene without writing depth, alpha blended: the state of every
// quad pass (world quads and the interface). Keeping it one state lets a software driver
// reuse the one shader variant it built for it.
inline void BeginBlendedQuadState() {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  EnableAlphaBlending();
}

}  // namespace engine
