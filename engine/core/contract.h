// Checks at the engine's public boundary, where a wrong value would corrupt state later
// rather than fail where it was made: a NaN position spreads through every world matrix
// below it, a NaN mass or speed through the physics world. In a debug build a failed check
// stops the program at once, with a message that names the fix; in a release build it is
// logged as an error and the caller carries on with a safe value (usually: the call changes
// nothing).
#pragma once

#include <cmath>

#include "engine/core/quat.h"
#include "engine/core/vec3.h"

namespace engine {

// Reports `fix` as above and gives false.
bool Refuse(const char* fix);
// True when `holds`; otherwise reports `fix` as above and gives false. Inline: setters that
// run every frame (the clock's step, placements) pay one test, not a call.
inline bool Expect(bool holds, const char* fix) { return holds || Refuse(fix); }

inline bool IsFinite(float v) { return std::isfinite(v); }
inline bool IsFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool IsFinite(Quat q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace engine
