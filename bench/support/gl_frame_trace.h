// Records the GL ES calls a frame makes and calls them again: the frame's exact meshes,
// shaders, uniforms and state, drawn straight through the driver with no engine in between,
// which is the floor a hand-written program drawing the same frame could reach. The calls
// are caught by defining the GL entry points in this program (the engine links to these, and
// they forward to the driver's); only the calls that draw or set state are recorded, the
// objects they use (programs, buffers, textures) are the engine's own, in the same context.
#pragma once

namespace bench {

// Starts a recording, dropping the previous one.
void StartGlTrace();
void StopGlTrace();
// The recorded calls again, in their order, in the current context.
void ReplayGlTrace();
int GlTraceDrawCalls();
// False when the recorded frame made a call a replay cannot repeat (a texture upload).
bool GlTraceRepeatable();

}  // namespace bench
