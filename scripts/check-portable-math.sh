#!/bin/sh
# Checks that the engine, the game and the game's two programs call none of the C library's
# transcendental functions (sin, atan2, exp, pow, cbrt, their float and long double forms,
# std:: or not): glibc and the web build's C library round them differently, which a desktop
# recording replayed on the page would show. engine/core/portable_math.h has the engine's
# own. Prints each call with its file and line and exits 1 if there is any; comments are not
# read. The designers' tool (app/stylerun_data) runs on the desktop alone and may use them.
#   check-portable-math.sh [SOURCE_ROOT]   (the project by default)
set -eu
root=${1:-$(dirname "$0")/..}
cd "$root"

folders=""
for folder in engine game app/stylerun app/stylerun_web; do
  [ -d "$folder" ] && folders="$folders $folder"
done
[ -n "$folders" ] || { echo "check-portable-math: no engine/ or game/ in $root" >&2; exit 2; }

# shellcheck disable=SC2086
files=$(find $folders -name '*.h' -o -name '*.cpp' | sort)
# shellcheck disable=SC2086
awk '
  BEGIN {
    names = "(sin|cos|tan|asin|acos|atan|atan2|sinh|cosh|tanh|asinh|acosh|atanh|exp|exp2|expm1|log|log2|log10|log1p|pow|cbrt|hypot|erf|erfc|tgamma|lgamma)"
    # std::sin( and ::sinf( anywhere; a bare sinf( or sinl(, which only the C library has; a
    # bare sin( not behind a name, a member access or a type (a variable called log).
    qualified = "(^|[^A-Za-z0-9_])(std)?::" names "[fl]?[[:space:]]*\\("
    suffixed = "(^|[^A-Za-z0-9_.>:])" names "[fl][[:space:]]*\\("
    bare = "(^|[-+*/=(,?!&|[{[:space:]])" names "[[:space:]]*\\("
    declaration = "[A-Za-z0-9_>][[:space:]]+" names "[[:space:]]*\\("
  }
  FNR == 1 { inComment = 0 }
  {
    line = $0
    if (inComment) {
      if (sub(/.*\*\//, "", line)) inComment = 0; else next
    }
    gsub(/\/\*[^*]*\*+([^\/*][^*]*\*+)*\//, "", line)
    if (sub(/\/\*.*/, "", line)) inComment = 1
    sub(/\/\/.*/, "", line)
    gsub(/"([^"\\]|\\.)*"/, "\"\"", line)
    # A returned value is no declaration.
    gsub(/(^|[^A-Za-z0-9_])(co_)?return[[:space:]]/, " = ", line)
    if (line ~ qualified || line ~ suffixed || (line ~ bare && line !~ declaration)) {
      print FILENAME ":" FNR ": " $0
      found++
    }
  }
  END {
    if (found) {
      print "check-portable-math: " found " call(s) of the C library'"'"'s transcendental functions; use engine/core/portable_math.h"
      exit 1
    }
  }
' $files /dev/null
