#!/bin/sh
# A desktop build for the web scripts' desktop steps (the glyph atlas's baking, the bot's
# lines to compare the page's with): the given targets built in $BUILD_DIR when it is set,
# else in build-web/desktop-tool (Release, no tests or benchmarks). Prints the build folder.
#
#   dir=$(scripts/web-desktop.sh stylerun-data)     logs beside it in build-web/
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT="$ROOT/build-web"
JOBS=${JOBS:-6}
[ $# -gt 0 ] || { echo "usage: scripts/web-desktop.sh TARGET..." >&2; exit 2; }
mkdir -p "$OUT"

if [ -n "${BUILD_DIR:-}" ]; then
  DIR=$(cd "$BUILD_DIR" && pwd)
else
  DIR="$OUT/desktop-tool"
  # The desktop's own compilers, whatever an emscripten environment set.
  if ! env -u CC -u CXX cmake -S "$ROOT" -B "$DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DSTYLERUN_TESTS=OFF -DSTYLERUN_BENCH=OFF >"$OUT/desktop-tool-configure.log" 2>&1; then
    tail -n 40 "$OUT/desktop-tool-configure.log" >&2
    exit 1
  fi
fi
if ! cmake --build "$DIR" -j "$JOBS" --target "$@" >"$OUT/desktop-build.log" 2>&1; then
  tail -n 40 "$OUT/desktop-build.log" >&2
  echo "web-desktop: building $* in $DIR failed (whole output in $OUT/desktop-build.log)" >&2
  exit 1
fi
echo "$DIR"
