#!/bin/sh
# Sets up the machine, builds the game and the designers' tool (stylerun-data) in release
# mode and runs the game. Arguments go to the game (try --help); relative paths in them are
# taken from the folder you run this from.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
"$ROOT/scripts/setup.sh"
BUILD_DIR=${BUILD_DIR:-$ROOT/build-release}
cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSTYLERUN_TESTS=OFF -DSTYLERUN_BENCH=OFF
cmake --build "$BUILD_DIR" --target stylerun stylerun-data
exec "$BUILD_DIR/app/stylerun/stylerun" "$@"
