#!/bin/sh
# Builds the data-loader fuzzer with clang (libFuzzer, ASan, UBSan) and runs it for SECONDS
# (default 60), starting from fuzz/seeds and every file of the data folder, with a JSON
# dictionary and inputs up to 1 MB (the levels are about 70 KB). Prints how many inputs ran
# and how large the corpus grew. Exits non-zero on any crash, leak or sanitizer report; a
# reproducer is left in fuzz-artifacts/.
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
# The data folder's files as seeds, flat (libFuzzer reads one folder level), renewed each run.
rm -rf "$BUILD_DIR/data-seeds"
mkdir -p "$BUILD_DIR/data-seeds"
find data -name '*.json' | while read -r file; do
  cp "$file" "$BUILD_DIR/data-seeds/$(echo "$file" | tr '/' '_')"
done
status=0
"$BUILD_DIR/fuzz/data_loader_fuzz" -max_total_time="$SECONDS_TO_RUN" -timeout=10 -rss_limit_mb=2048 \
  -max_len=1048576 -dict=fuzz/json.dict -print_final_stats=1 -artifact_prefix=fuzz-artifacts/ \
  "$BUILD_DIR/corpus" fuzz/seeds "$BUILD_DIR/data-seeds" 2>"$BUILD_DIR/fuzz.log" || status=$?
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$BUILD_DIR/fuzz.log")
if [ "$status" -ne 0 ]; then
  tail -n 60 "$BUILD_DIR/fuzz.log" >&2
fi
echo "fuzz.sh: ${runs:-?} inputs in ${SECONDS_TO_RUN} s; corpus $(find "$BUILD_DIR/corpus" -type f | wc -l) inputs ($(du -sh "$BUILD_DIR/corpus" | cut -f1)), seeds from data/: $(find "$BUILD_DIR/data-seeds" -type f | wc -l)"
exit "$status"
