# Warnings are errors-in-waiting: the tree stays at zero with these on. Clang (the fuzzing
# build) spells the local-shadowing warning its own way.
function(stylerun_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor
                         $<IF:$<CXX_COMPILER_ID:Clang>,-Wshadow-uncaptured-local,-Wshadow=local>)
endfunction()
