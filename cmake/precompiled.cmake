# Precompiled headers: the standard library headers most files include, parsed once instead of
# once per file (they are most of what a small component file compiles). Only headers that
# never change go in, so a touched project header still rebuilds exactly the files that include
# it. Targets built alike share one: the first target given a set of headers compiles it and
# the later ones reuse it, which the compiler accepts only where their flags agree (it says so
# with -Winvalid-pch otherwise). STYLERUN_PCH=OFF builds without them, to check that every file
# includes what it uses.
option(STYLERUN_PCH "Precompile the standard headers most files include" ON)

set(STYLERUN_PCH_HEADERS <algorithm> <cmath> <cstdint> <filesystem> <functional> <memory> <optional> <string>
                         <string_view> <vector>)

# stylerun_precompile(target [OWN] [header...]): the standard set and the headers given. OWN
# for a target whose flags differ from the others' (SDL2's -D_REENTRANT): it compiles its own.
function(stylerun_precompile target)
  if(NOT STYLERUN_PCH)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 PCH "OWN" "" "")
  set(headers ${STYLERUN_PCH_HEADERS} ${PCH_UNPARSED_ARGUMENTS})
  string(MD5 family "${headers}")
  get_property(owner GLOBAL PROPERTY STYLERUN_PCH_OWNER_${family})
  if(owner AND NOT PCH_OWN)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  else()
    target_precompile_headers(${target} PRIVATE ${headers})
    if(NOT PCH_OWN)
      set_property(GLOBAL PROPERTY STYLERUN_PCH_OWNER_${family} ${target})
    endif()
  endif()
endfunction()
