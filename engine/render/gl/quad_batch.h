// QuadBatch: textured, coloured quads gathered into one vertex buffer and drawn together
// until the texture changes or the buffer is full. Sprites, lines and particles in the
// world and the whole interface go through it; the caller sets the depth and blend state.
#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/mat4.h"
#include "engine/core/rgba.h"
#include "engine/core/vec3.h"
#include "engine/render/gl/gl_program.h"

namespace engine {

struct QuadCorner {
  Vec3 position;
  float u = 0.0f;
  float v = 0.0f;
};

class QuadBatch {
 public:
  QuadBatch() = default;
  ~QuadBatch();
  QuadBatch(const QuadBatch&) = delete;
  QuadBatch& operator=(const QuadBatch&) = delete;

  bool Create(std::string* error);

  // Starts drawing with a view-projection; what was gathered before is drawn first.
  void Begin(const Mat4& viewProjection);
  void SetTexture(GLuint texture);
  // Corners in order around the quad (bottom-left, bottom-right, top-right, top-left);
  // colours per corner let lines run from one colour to another.
  void Add(const QuadCorner (&corners)[4], const Rgba (&colors)[4]);
  void Add(const QuadCorner (&corners)[4], Rgba color) { Add(corners, {color, color, color, color}); }
  void Flush();

 private:
  struct Vertex {
    float x, y, z;
    float u, v;
    uint8_t r, g, b, a;
  };
  static constexpr std::size_t MAX_QUADS = 16384;  // 4 vertices each, within 16-bit indices

  GlProgram program_;
  GLint viewProjectionLocation_ = -1;
  GLuint vertexArray_ = 0;
  GLuint vertexBuffer_ = 0;
  GLuint indexBuffer_ = 0;
  GLuint texture_ = 0;
  std::vector<Vertex> vertices_;
};

}  // namespace engine
