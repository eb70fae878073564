/*
 * Defines GL entry points that pass their arguments on to the driver's own functions and, while a
 * recording is on, also append a closure repeating the call to one shared list. Starting a
 * recording empties that list, stopping leaves it in place, and a replay runs it from front to
 * back, as often as wanted. Nothing here locks the shared trace, so recording, stopping and
 * replaying belong on the thread that makes the GL calls.
 */
#include "support/gl_frame_trace.h"

#include <GLES3/gl3.h>
#include <dlfcn.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

struct Trace {
  bool recording = false;
  bool repeatable = true;
  int drawCalls = 0;
  // std::function needs closures that can be copied, which is why kept data hangs on a shared_ptr:
  // copying a closure, as when the vector grows, shares the bytes instead of duplicating them.
  std::vector<std::function<void()>> calls;
};

// Built on first use, so a GL call made while other files' statics are still being set up finds a
// complete trace.
Trace& TheTrace() {
  static Trace trace;
  return trace;
}

// RTLD_NEXT searches the objects loaded after this one. A plain lookup of the name could find the
// definition in this program, which would then call itself without end.
template <class F>
F Driver(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// Bytes kept for a replay, shared by the copies of the call that holds them.
std::shared_ptr<std::vector<uint8_t>> Copy(const void* data, std::size_t bytes) {
  // Null is kept as null and not as an empty block: glBufferData takes it as a request for storage
  // without contents, and the replay has to ask for the same.
  if (!data) return nullptr;
  auto copy = std::make_shared<std::vector<uint8_t>>(bytes);
  std::memcpy(copy->data(), data, bytes);
  return copy;
}

}  // namespace

// A call with plain arguments: recorded as it is, then forwarded to the driver.
#define BENCH_GL_TRACED(name, params, args)                                                  \
  void GL_APIENTRY name params {                                                             \
    static const auto driver = Driver<decltype(&::name)>(#name);                            \
    if (TheTrace().recording) TheTrace().calls.push_back([=] { driver args; });              \
    driver args;                                                                             \
  }

// Each use below defines the GL function with its exact signature. The driver's address is looked
// up on the first call and kept in a static, and the closure holds the arguments by value: a
// recorded glViewport(0, 0, 800, 600) replays with those four numbers whatever the caller's
// variables hold by then.
BENCH_GL_TRACED(glActiveTexture, (GLenum texture), (texture))
BENCH_GL_TRACED(glBindBuffer, (GLenum target, GLuint buffer), (target, buffer))
BENCH_GL_TRACED(glBindFramebuffer, (GLenum target, GLuint framebuffer), (target, framebuffer))
BENCH_GL_TRACED(glBindTexture, (GLenum target, GLuint texture), (target, texture))
BENCH_GL_TRACED(glBindVertexArray, (GLuint array), (array))
BENCH_GL_TRACED(glBlendFunc, (GLenum sfactor, GLenum dfactor), (sfactor, dfactor))
BENCH_GL_TRACED(glBlendFuncSeparate, (GLenum sfactorRGB, GLenum dfactorRGB, GLenum sfactorAlpha, GLenum dfactorAlpha),
                (sfactorRGB, dfactorRGB, sfactorAlpha, dfactorAlpha))
BENCH_GL_TRACED(glClear, (GLbitfield mask), (mask))
BENCH_GL_TRACED(glClearColor, (GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha), (red, green, blue, alpha))
BENCH_GL_TRACED(glColorMask, (GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha),
                (red, green, blue, alpha))
BENCH_GL_TRACED(glCullFace, (GLenum mode), (mode))
BENCH_GL_TRACED(glDepthFunc, (GLenum func), (func))
BENCH_GL_TRACED(glDepthMask, (GLboolean flag), (flag))
BENCH_GL_TRACED(glDisable, (GLenum cap), (cap))
BENCH_GL_TRACED(glDisableVertexAttribArray, (GLuint index), (index))
BENCH_GL_TRACED(glEnable, (GLenum cap), (cap))
BENCH_GL_TRACED(glEnableVertexAttribArray, (GLuint index), (index))
BENCH_GL_TRACED(glFrontFace, (GLenum mode), (mode))
BENCH_GL_TRACED(glPixelStorei, (GLenum pname, GLint param), (pname, param))
BENCH_GL_TRACED(glScissor, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height))
BENCH_GL_TRACED(glTexParameteri, (GLenum target, GLenum pname, GLint param), (target, pname, param))
BENCH_GL_TRACED(glUniform1f, (GLint location, GLfloat v0), (location, v0))
BENCH_GL_TRACED(glUniform1i, (GLint location, GLint v0), (location, v0))
BENCH_GL_TRACED(glUniform2f, (GLint location, GLfloat v0, GLfloat v1), (location, v0, v1))
BENCH_GL_TRACED(glUniform3f, (GLint location, GLfloat v0, GLfloat v1, GLfloat v2), (location, v0, v1, v2))
BENCH_GL_TRACED(glUniform4f, (GLint location, GLfloat v0, GLfloat v1, GLfloat v2, GLfloat v3),
                (location, v0, v1, v2, v3))
BENCH_GL_TRACED(glUseProgram, (GLuint program), (program))
// The pointer is an offset into the bound array buffer, as the engine draws.
BENCH_GL_TRACED(glVertexAttribPointer,
                (GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride, const void* pointer),
                (index, size, type, normalized, stride, pointer))
BENCH_GL_TRACED(glViewport, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height))

// Draws count; their index pointers are offsets into the bound element buffer.
void GL_APIENTRY glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
  static const auto driver = Driver<decltype(&::glDrawElements)>("glDrawElements");
  if (TheTrace().recording) {
    TheTrace().calls.push_back([=] { driver(mode, count, type, indices); });
    // Counts calls, not what they draw: 6 indices or 6000 add one. Only the recording branch adds
    // to it, so replays leave the number as it was.
    ++TheTrace().drawCalls;
  }
  driver(mode, count, type, indices);
}

void GL_APIENTRY glDrawArrays(GLenum mode, GLint first, GLsizei count) {
  static const auto driver = Driver<decltype(&::glDrawArrays)>("glDrawArrays");
  if (TheTrace().recording) {
    TheTrace().calls.push_back([=] { driver(mode, first, count); });
    ++TheTrace().drawCalls;
  }
  driver(mode, first, count);
}

// Calls whose data the replay keeps a copy of: the frame's vertices, indices and matrices.
void GL_APIENTRY glBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage) {
  static const auto driver = Driver<decltype(&::glBufferData)>("glBufferData");
  if (TheTrace().recording) {
    // GL is done with the caller's memory when the call returns, and the caller may then reuse or
    // free it, so the bytes are copied now for a replay that comes later.
    auto bytes = Copy(data, static_cast<std::size_t>(size));
    // The closure owns a share of the copy, which lives until the list is cleared by the next
    // recording.
    TheTrace().calls.push_back([=] { driver(target, size, bytes ? bytes->data() : nullptr, usage); });
  }
  driver(target, size, data, usage);
}

void GL_APIENTRY glBufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data) {
  static const auto driver = Driver<decltype(&::glBufferSubData)>("glBufferSubData");
  if (TheTrace().recording) {
    auto bytes = Copy(data, static_cast<std::size_t>(size));
    TheTrace().calls.push_back([=] { driver(target, offset, size, bytes->data()); });
  }
  driver(target, offset, size, data);
}

void GL_APIENTRY glUniformMatrix4fv(GLint location, GLsizei count, GLboolean transpose, const GLfloat* value) {
  static const auto driver = Driver<decltype(&::glUniformMatrix4fv)>("glUniformMatrix4fv");
  if (TheTrace().recording) {
    // A matrix is 16 floats of 4 bytes, so count = 2 keeps 128 bytes.
    auto bytes = Copy(value, sizeof(GLfloat) * 16 * static_cast<std::size_t>(count));
    TheTrace().calls.push_back(
        [=] { driver(location, count, transpose, reinterpret_cast<const GLfloat*>(bytes->data())); });
  }
  driver(location, count, transpose, value);
}

// A texture made during a recorded frame would be made again by every replay: such a frame
// is not one a replay repeats.
void GL_APIENTRY glTexImage2D(GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height,
                              GLint border, GLenum format, GLenum type, const void* pixels) {
  static const auto driver = Driver<decltype(&::glTexImage2D)>("glTexImage2D");
  // The upload goes to the driver but not into the list, so a replay would run without it. The
  // flag stays false until the next StartGlTrace, however many repeatable calls follow.
  if (TheTrace().recording) TheTrace().repeatable = false;
  driver(target, level, internalformat, width, height, border, format, type, pixels);
}

namespace bench {

void StartGlTrace() {
  // Clearing also frees the vertex, index and matrix bytes held by the old closures. Recording is
  // switched on last, once the list, count and flag are fresh.
  Trace& trace = TheTrace();
  trace.calls.clear();
  trace.drawCalls = 0;
  trace.repeatable = true;
  trace.recording = true;
}

// Only the switch changes: the list, the draw count and the repeatable flag stay readable until
// the next start.
void StopGlTrace() { TheTrace().recording = false; }

void ReplayGlTrace() {
  // The closures call the driver's functions directly and not the definitions above, so a replay
  // never appends to the list it is walking, even with recording on.
  for (const std::function<void()>& call : TheTrace().calls) call();
}

int GlTraceDrawCalls() { return TheTrace().drawCalls; }
bool GlTraceRepeatable() { return TheTrace().repeatable; }

}  // namespace bench
