#!/bin/sh
# Sets up the machine, builds the game in release mode and runs it. Arguments go to the
# game (try --help).
set -eu
cd "$(dirname "$0")/.."
./scripts/setup.sh
BUILD_DIR=${BUILD_DIR:-build-release}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSTYLERUN_TESTS=OFF -DSTYLERUN_BENCH=OFF
cmake --build "$BUILD_DIR" --target stylerun
exec "$BUILD_DIR/app/stylerun/stylerun" "$@"
