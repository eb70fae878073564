#!/bin/sh
# Checks that every #include between the modules of engine/, game/ and app/ runs down the
# order of scripts/layers.txt; prints each that runs up, naming the file, its line and both
# modules, and exits 1 if there is any. A folder missing from the list is an error too, and
# so is a line of the list naming two modules: with one module per line, no two modules can
# include each other. A module's internal/ folder belongs to it, and an include of it from
# another module fails too, as does an include of a module marked `backend` from anywhere but
# app/ and the other backends.
#   check-layers.sh [SOURCE_ROOT [LAYERS_FILE]]   (the project and its list by default)
set -eu
root=${1:-$(dirname "$0")/..}
layers=${2:-}
# A list given is read from where the caller stands; the project's own is named as such.
[ -z "$layers" ] || layers=$(cd "$(dirname "$layers")" && pwd)/$(basename "$layers")
cd "$root"
layers=${layers:-scripts/layers.txt}
[ -f "$layers" ] || { echo "check-layers: no layer list at $layers" >&2; exit 2; }

files=$(find engine game app -name '*.h' -o -name '*.cpp' 2>/dev/null | sort)
[ -n "$files" ] || { echo "check-layers: no sources under engine/, game/ or app/ in $root" >&2; exit 2; }

# shellcheck disable=SC2086
grep -Hn '^[[:space:]]*#[[:space:]]*include[[:space:]]*"\(engine\|game\|app\)/' $files /dev/null |
awk -v layers="$layers" '
  function folder(path) { sub(/\/[^\/]*$/, "", path); sub(/\/internal(\/.*)?$/, "", path); return path }
  BEGIN {
    while ((getline line < layers) > 0) {
      sub(/#.*/, "", line)
      n = split(line, names, /[[:space:]]+/)
      found = 0
      marked = (names[n] == "backend")
      if (marked) n--
      for (i = 1; i <= n; i++) if (names[i] != "") { rank[names[i]] = level; found++; if (marked) backend[names[i]] = 1 }
      if (found > 1) { print "check-layers: " line ": one module per line in " layers " (modules on a line could include each other in a circle)"; bad = 1 }
      if (found) level++
    }
  }
  {
    split($0, parts, ":")
    file = parts[1]; at = parts[2]
    included = $0; sub(/^[^"]*"/, "", included); sub(/".*$/, "", included)
    from = folder(file); to = folder(included)
    if (from == to) next
    if (included ~ /\/internal\//) {
      print file ":" at ": includes \"" included "\": the internals of " to " are for its own files; use its public headers"
      bad = 1; next
    }
    if (!(from in rank) && !(from in unlisted)) { unlisted[from] = 1; print "check-layers: " from " is not in " layers ": add it on the line of its layer"; bad = 1 }
    if (!(to in rank) && !(to in unlisted)) { unlisted[to] = 1; print "check-layers: " to " is not in " layers ": add it on the line of its layer"; bad = 1 }
    if ((to in backend) && !(from in backend) && from !~ /^app\//) {
      print file ":" at ": includes \"" included "\": " to " is a backend, which only app/ plugs in"
      bad = 1; next
    }
    if ((from in rank) && (to in rank) && rank[to] > rank[from]) {
      print file ":" at ": includes \"" included "\": " to " is above " from " in " layers
      bad = 1; ups++
    }
  }
  END {
    if (ups) print "check-layers: " ups " include(s) run up; move what they need down, or the including file up"
    exit bad
  }'
