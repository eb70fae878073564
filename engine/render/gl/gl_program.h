// GlProgram: a linked GLSL ES 3.00 program (the same sources run on WebGL 2), deleted with
// its owner. Needs the GL context current while it is built and destroyed.
#pragma once

#include <GLES3/gl3.h>

#include <string>

namespace engine {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles and links; on failure the compiler's log is in `error` and the program is empty.
  bool Build(const char* vertexSource, const char* fragmentSource, std::string* error);
  GLuint Id() const { return program_; }
  // -1 for a uniform the program does not use (GL ignores writes to it).
  GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

 private:
  GLuint program_ = 0;
};

}  // namespace engine
