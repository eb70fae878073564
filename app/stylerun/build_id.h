// The build's id: the source revision it was configured from and how it was built. A
// recorded run plays back the same only on the build that made it, so replays compare it.
#pragma once

namespace app {

// "<revision>[+dirty] <build type>[+sanitize]"; the revision is "unknown" outside a git tree.
const char* BuildId();

}  // namespace app
