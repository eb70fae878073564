# Warnings are errors-in-waiting: the tree stays at zero with these on.
function(stylerun_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor)
endfunction()
