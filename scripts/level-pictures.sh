#!/bin/sh
# Writes the level pictures of docs/content.md (docs/images/level-0K.png): each level drawn
# offscreen with the bot playing, a few seconds in or at its first challenge, halved to
# 270 x 480. Uses the release build of ./scripts/play.sh (BUILD_DIR to use another).
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/build-release}
if [ ! -x "$BUILD_DIR/app/stylerun/stylerun" ]; then
  cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSTYLERUN_TESTS=OFF -DSTYLERUN_BENCH=OFF >/dev/null
  cmake --build "$BUILD_DIR" --target stylerun >/dev/null
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
c++ -std=c++20 -O2 -Wall -Wextra "$ROOT/scripts/halve_png.cpp" -o "$work/halve_png"
# level and the frames to play before its picture
for shot in "1 240" "2 700" "3 900" "4 1100" "5 500"; do
  set -- $shot
  "$BUILD_DIR/app/stylerun/stylerun" --headless --screenshot "$work/level-$1.png" --level "$1" --frames "$2" \
    --prefs "$work/preferences.json" --events "$work/analytics.jsonl" >"$work/log" 2>&1 || { cat "$work/log"; exit 1; }
  "$work/halve_png" "$work/level-$1.png" "$ROOT/docs/images/level-0$1.png"
  rm -f "$work/preferences.json"
  echo "docs/images/level-0$1.png: level $1 after $2 frames"
done
