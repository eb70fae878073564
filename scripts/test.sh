#!/bin/sh
# Sets up the machine, builds everything with the address and undefined-behaviour
# sanitizers (the benchmarks too, so they keep compiling; bench/run.sh runs them in a release
# build), and runs every test. Exits non-zero on the first failure.
set -eu
cd "$(dirname "$0")/.."
./scripts/setup.sh
BUILD_DIR=${BUILD_DIR:-build-test}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSTYLERUN_SANITIZE=ON -DSTYLERUN_BENCH=ON
cmake --build "$BUILD_DIR"
ctest --test-dir "$BUILD_DIR" --output-on-failure --timeout 300 -j "$(nproc)"
