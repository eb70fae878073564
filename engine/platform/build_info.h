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

}  // namespace engine
