// What kind of build this is. Debug-only objects remove themselves from release builds.
#pragma once

namespace engine {

constexpr bool IsDebugBuild() {
#ifdef NDEBUG
  return false;
#else
  return true;
#endif
}

// Whether the program may start threads. The web build has none (emscripten without
// -pthread, whose threads a page could only have with cross-origin isolation): starting one
// there aborts, so the job system runs its work inline and background work runs when it is
// collected (StartInBackground).
constexpr bool HasThreads() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  return false;
#else
  return true;
#endif
}

}  // namespace engine
