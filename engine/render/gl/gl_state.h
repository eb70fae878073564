// Shared GL state settings of the backend's passes.
#pragma once

#include <GLES3/gl3.h>

namespace engine {

// Blends colour by the source's opacity and keeps the framebuffer opaque, so screenshots
// read back with full alpha wherever something translucent was drawn.
inline void EnableAlphaBlending() {
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace engine
