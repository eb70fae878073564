# Precompiled headers: the standard library headers most files include, parsed once per
# target instead of once per file (they are most of what a small component file compiles).
# Only headers that never change go in, so a touched project header still rebuilds exactly
# the files that include it. STYLERUN_PCH=OFF builds without them, to check that every file
# includes what it uses.
option(STYLERUN_PCH "Precompile the standard headers most files include" ON)

set(STYLERUN_PCH_HEADERS <algorithm> <cmath> <cstdint> <filesystem> <functional> <memory> <optional> <string>
                         <string_view> <vector>)

function(stylerun_precompile target)
  if(STYLERUN_PCH)
    target_precompile_headers(${target} PRIVATE ${STYLERUN_PCH_HEADERS} ${ARGN})
  endif()
endfunction()
