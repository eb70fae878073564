#!/bin/sh
# Builds the benchmarks in release mode and runs them all. Each program measures every figure
# as a number of repetitions of its benchmark and its baseline in turn, and prints one FIGURE
# line per figure: "median=R min=R max=R ratio=R bound=B" (the median of the repetitions'
# ratios, their extremes, and the median again as the figure); the summary repeats those
# lines. Then the web page's figures (bench/web_bench.mjs: its size, its first frame, a frame
# against the desktop's) when there is a page, build-web/stylerun.html, or emscripten to build
# it with scripts/web.sh, and node and chromium to measure it; otherwise it says why they are
# skipped. Exits 1 when any figure's median is above its bound.
#   BUILD_DIR   the build directory (build-bench)
#   BENCH_REPS  repetitions of each figure (7; at least 5)
#   BENCH_JOBS  parallel build jobs (the build tool's default)
# docs/benchmarks.md says what each figure compares and how steady it is.
set -eu
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build-bench}
REPS=${BENCH_REPS:-7}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSTYLERUN_TESTS=OFF -DSTYLERUN_BENCH=ON >/dev/null
cmake --build "$BUILD_DIR" ${BENCH_JOBS:+-j "$BENCH_JOBS"} >/dev/null
status=0
summary=""
for program in "$BUILD_DIR"/bench/*_bench; do
  echo "== $(basename "$program")"
  if ! output=$("$program" --benchmark_min_time=0.2 --reps="$REPS" 2>&1); then status=1; fi
  echo "$output" | grep -v '^FIGURE' || true
  summary="$summary$(echo "$output" | grep '^FIGURE' || true)
"
done
echo "== web_bench"
PAGE=build-web/stylerun.html
web=""
if [ ! -f "$PAGE" ] && command -v emcc >/dev/null; then
  # emcc alone is not the web set-up: without Bullet's source the page cannot be built, which
  # is a machine not set up for it (skipped, as without emcc), not a failed figure.
  if ! ls -d build-web/deps/bullet-*/ >/dev/null 2>&1; then
    web="emcc but no Bullet source in build-web/deps (run scripts/setup-web.sh as root)"
  else
    echo "building $PAGE with scripts/web.sh"
    if ! BUILD_DIR="$BUILD_DIR" scripts/web.sh; then web="scripts/web.sh failed"; status=1; fi
  fi
fi
if [ -n "$web" ]; then :
elif [ ! -f "$PAGE" ]; then web="no $PAGE and no emcc to build it (scripts/setup-web.sh)"
elif ! command -v node >/dev/null; then web="no node"
elif [ ! -x /usr/bin/chromium ]; then web="no /usr/bin/chromium (scripts/setup-web-browser.sh)"
fi
if [ -n "$web" ]; then
  echo "skipped: $web"
else
  if ! output=$(node bench/web_bench.mjs "$PAGE" "$BUILD_DIR/bench/desktop_frame" --reps "$REPS" 2>&1); then status=1; fi
  echo "$output" | grep -v '^FIGURE' || true
  summary="$summary$(echo "$output" | grep '^FIGURE' || true)
"
fi
echo "== figures"
printf '%s' "$summary" | sed '/^$/d; s/^FIGURE //'
printf '%s' "$summary" | sed '/^$/d' | awk '
  { n++ }
  match($0, /ratio=[^ ]+ bound=[^ ]+$/) {
    split(substr($0, RSTART), f, /[= ]/)
    if (f[2] != "nan" && f[2] + 0 <= f[4] + 0) within++
  }
  END { printf "== %d of %d figures within their bounds\n", within, n }'
exit $status
