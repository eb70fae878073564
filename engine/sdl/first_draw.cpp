/*
 * Builds a minimal program, draws one triangle with it and deletes the vertex array again; if the
 * program does not build, it returns without drawing.
 */
#include "engine/sdl/first_draw.h"

#include <GLES3/gl3.h>

#include <string>

#include "engine/render/gl/gl_program.h"

namespace engine {

namespace {

// Needs no vertex buffer: IDs 0, 1 and 2 give the corners (0,0), (1,0) and (0,1).
constexpr const char* VERTEX = R"(#version 300 es
void main() { gl_Position = vec4(float(gl_VertexID % 2), float(gl_VertexID / 2), 0.0, 1.0); }
)";

constexpr const char* FRAGMENT = R"(#version 300 es
precision mediump float;
out vec4 color;
void main() { color = vec4(1.0); }
)";

}  // namespace

void DrawThrowawayTriangle() {
  GlProgram program;
  std::string error;
  if (!program.Build(VERTEX, FRAGMENT, &error)) return;
  glUseProgram(program.Id());
  GLuint vertexArray = 0;
  glGenVertexArrays(1, &vertexArray);
  glBindVertexArray(vertexArray);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glFinish();
  glBindVertexArray(0);
  glDeleteVertexArrays(1, &vertexArray);
  glUseProgram(0);
}

}  // namespace engine
