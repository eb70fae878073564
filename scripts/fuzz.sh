#!/bin/sh
# Builds the data-loader fuzzer with clang (libFuzzer, ASan, UBSan) and runs it for SECONDS
# (default 60). Exits non-zero on any crash, leak or sanitizer report; a reproducer is left
# in fuzz-artifacts/.
set -eu
cd "$(dirname "$0")/.."
SECONDS_TO_RUN=${1:-60}
if ! command -v clang++-14 >/dev/null 2>&1; then
  echo "fuzz.sh: clang++-14 is not installed; run scripts/setup.sh" >&2
  exit 2
fi
BUILD_DIR=${BUILD_DIR:-build-fuzz}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSTYLERUN_FUZZ=ON -DSTYLERUN_TESTS=OFF -DSTYLERUN_BENCH=OFF >/dev/null
cmake --build "$BUILD_DIR" --target data_loader_fuzz
mkdir -p "$BUILD_DIR/corpus" fuzz-artifacts
"$BUILD_DIR/fuzz/data_loader_fuzz" -max_total_time="$SECONDS_TO_RUN" -timeout=10 -rss_limit_mb=2048 \
  -max_len=65536 -print_final_stats=1 -artifact_prefix=fuzz-artifacts/ "$BUILD_DIR/corpus" fuzz/seeds
