#!/bin/sh
# The layer check on small trees made for the answer: a clean one passes; an include that
# runs up, a line of the list with two modules (which could include each other), a folder
# missing from the list, an include of another module's internal/ folder and one of a
# backend from the game each fail, naming the file, the line and the modules. Then the
# project itself passes.
#   check_layers_test.sh CHECK_SCRIPT PROJECT_ROOT
set -eu
check=$1
project=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

expect() {  # expect STATUS TEXT: the last run's exit status and a line of its output (none when TEXT is empty)
  if [ -z "$2" ]; then said=$([ ! -s "$work/out" ] && echo yes || echo no); else said=$(grep -qF -- "$2" "$work/out" && echo yes || echo no); fi
  if [ "$status" -ne "$1" ] || [ "$said" = no ]; then
    echo "FAIL ($case): wanted status $1 and \"$2\"; got status $status:"
    cat "$work/out"
    failures=$((failures + 1))
  fi
}
tree() {  # tree NAME: an empty tree with a list of two layers, low then high
  rm -rf "$work/src"
  mkdir -p "$work/src/engine/low" "$work/src/engine/high" "$work/src/scripts"
  printf '# low first\nengine/low\nengine/high\n' > "$work/src/scripts/layers.txt"
  printf '#include "engine/low/a.h"\n' > "$work/src/engine/high/b.h"
  printf '#pragma once\n' > "$work/src/engine/low/a.h"
  case=$1
}
run() {
  status=0
  "$check" "$work/src" > "$work/out" 2>&1 || status=$?
}

tree "includes running down"
run
expect 0 ""

tree "an include running up"
printf '#pragma once\n\n#include "engine/high/b.h"\n' > "$work/src/engine/low/a.h"
run
expect 1 'engine/low/a.h:3: includes "engine/high/b.h": engine/high is above engine/low'

tree "two modules on one line of the list"
printf 'engine/low engine/high\n' > "$work/src/scripts/layers.txt"
printf '#include "engine/high/b.h"\n' > "$work/src/engine/low/a.h"
run
expect 1 "check-layers: engine/low engine/high: one module per line"

tree "a module's internals included by its own files and by another module"
mkdir -p "$work/src/engine/low/internal"
printf '#pragma once\n' > "$work/src/engine/low/internal/detail.h"
printf '#pragma once\n#include "engine/low/internal/detail.h"\n' > "$work/src/engine/low/a.h"
printf '#include "engine/low/a.h"\n#include "engine/low/internal/detail.h"\n' > "$work/src/engine/high/b.h"
run
expect 1 'engine/high/b.h:2: includes "engine/low/internal/detail.h": the internals of engine/low are for its own files'
if grep -q 'engine/low/a.h' "$work/out"; then echo "FAIL ($case): the module's own include was refused"; failures=$((failures + 1)); fi

tree "internals in a folder of their own inside internal/"
mkdir -p "$work/src/engine/low/internal/detail"
printf '#pragma once\n' > "$work/src/engine/low/internal/detail/x.h"
printf '#pragma once\n#include "engine/low/internal/detail/x.h"\n' > "$work/src/engine/low/a.h"
run
expect 0 ""

tree "a backend included by the game, and by the app"
printf 'engine/low\nengine/device backend\ngame/play\napp/main\n' > "$work/src/scripts/layers.txt"
mkdir -p "$work/src/engine/device" "$work/src/game/play" "$work/src/app/main"
rm -rf "$work/src/engine/high"
printf '#pragma once\n#include "engine/low/a.h"\n' > "$work/src/engine/device/d.h"
printf '#include "engine/device/d.h"\n' > "$work/src/game/play/p.cpp"
printf '#include "engine/device/d.h"\n' > "$work/src/app/main/m.cpp"
run
expect 1 'game/play/p.cpp:1: includes "engine/device/d.h": engine/device is a backend, which only app/ plugs in'
if grep -q 'app/main/m.cpp' "$work/out"; then echo "FAIL ($case): the app's include was refused"; failures=$((failures + 1)); fi

tree "a folder missing from the list"
mkdir -p "$work/src/game/new"
printf '#include "engine/low/a.h"\n' > "$work/src/game/new/c.cpp"
run
expect 1 "check-layers: game/new is not in scripts/layers.txt"

case="the project"
status=0
"$check" "$project" > "$work/out" 2>&1 || status=$?
expect 0 ""

[ "$failures" -eq 0 ] && echo "check-layers: all cases as expected"
exit "$failures"
