#!/bin/sh
# Builds the benchmarks in release mode and runs them all. Each program prints one FIGURE
# line per measured figure, ending in "ratio=R bound=B"; the summary repeats those lines.
# Exits 1 when any figure is above its bound.
set -eu
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build-bench}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSTYLERUN_TESTS=OFF -DSTYLERUN_BENCH=ON >/dev/null
cmake --build "$BUILD_DIR" >/dev/null
status=0
summary=""
for program in "$BUILD_DIR"/bench/*_bench; do
  echo "== $(basename "$program")"
  if ! output=$("$program" --benchmark_min_time=0.2 2>&1); then status=1; fi
  echo "$output" | grep -v '^FIGURE' || true
  summary="$summary$(echo "$output" | grep '^FIGURE' || true)
"
done
echo "== figures"
printf '%s' "$summary" | sed '/^$/d; s/^FIGURE //'
exit $status
