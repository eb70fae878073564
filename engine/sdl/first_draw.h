// A first draw on demand: one triangle from a throwaway program, waited for. A software GL
// driver sets up its shader compiler (LLVM) at the first draw and keeps what it allocates
// for that until the process ends; sanitizer builds of the window (leak checks) and the
// render benchmark (the driver's own memory) have that happen at a moment they choose.
// Needs a current context.
#pragma once

namespace engine {

void DrawThrowawayTriangle();

}  // namespace engine
