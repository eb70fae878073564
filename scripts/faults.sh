#!/bin/sh
# Repeats the faults a player's machine meets and counts what they cost:
#   - the game killed (kill -9) at random moments while it plays and saves: the preferences
#     file is never corrupt or missing, and no stale temporary file is left after the next start;
#   - a full disk under the analytics event log (/dev/full): the write error is reported once
#     and the lost events are counted; events kept in memory are written once there is room
#     (the engine's test with a disk that fills and empties);
#   - a collector that accepts and never answers: quitting waits 1 s at most, and the events
#     it did not take are delivered by the next run.
# Prints the counts and exits non-zero when one is wrong. --short: 50 kills instead of 200.
set -eu
cd "$(dirname "$0")/.."
KILLS=200
[ "${1:-}" = "--short" ] && KILLS=50
BUILD_DIR=${BUILD_DIR:-build-test}
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSTYLERUN_SANITIZE=ON -DSTYLERUN_BENCH=ON >/dev/null
fi
cmake --build "$BUILD_DIR" --target stylerun engine_tests >/dev/null
GAME="$BUILD_DIR/app/stylerun/stylerun"
work=$(mktemp -d)
collector_pid=""
cleanup() {
  [ -n "$collector_pid" ] && kill "$collector_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
c++ -std=c++20 -O1 -Wall -Wextra -Itests scripts/faults_collector.cpp -o "$work/collector"
fail=0
expect() {  # what, count, expected
  if [ "$2" != "$3" ]; then
    echo "FAIL: $1 is $2, expected $3"
    fail=1
  fi
}
now() { date +%s.%N; }
# The whole-file shape of a preferences file: an object, written whole.
whole() { [ "$(head -c 1 "$1")" = "{" ] && [ "$(tail -c 2 "$1")" = "}" ]; }

# 1. Killed while playing and saving.
mkdir -p "$work/kill"
prefs="$work/kill/preferences.json"
corrupt=0
missing=0
saved=0
i=0
while [ "$i" -lt "$KILLS" ]; do
  "$GAME" --headless --autoplay --levels 3 --seed "$((i + 1))" --prefs "$prefs" \
    --events "$work/kill/analytics.jsonl" >/dev/null 2>&1 &
  pid=$!
  sleep "$(awk -v i="$i" 'BEGIN { printf "%.2f", 0.05 + (i * 37 % 40) * 0.06 }')"
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if [ -f "$prefs" ]; then
    saved=1
    whole "$prefs" || corrupt=$((corrupt + 1))
  elif [ "$saved" = 1 ]; then
    missing=$((missing + 1))
  fi
  i=$((i + 1))
done
"$GAME" --headless --autoplay --levels 1 --prefs "$prefs" --events "$work/kill/analytics.jsonl" >/dev/null 2>&1 ||
  { echo "FAIL: the game did not play after the kills"; fail=1; }
damaged=$(find "$work/kill" -name 'preferences.json.damaged-*' | wc -l)
stale=$(find "$work/kill" -name '*.tmp' | wc -l)
echo "kill -9 while saving: $KILLS kills, corrupt $corrupt, damaged copies $damaged, missing $missing, stale temporary files $stale"
expect "corrupt preferences" "$corrupt" 0
expect "damaged preferences" "$damaged" 0
expect "missing preferences" "$missing" 0
expect "stale temporary files" "$stale" 0

# 2. A full disk under the event log.
mkdir -p "$work/full"
"$GAME" --headless --autoplay --levels 1 --prefs "$work/full/preferences.json" --events /dev/full \
  >/dev/null 2>"$work/full/log" || true
reported=$(grep -c "Analytics: cannot write the event log" "$work/full/log" || true)
lost=$(sed -n 's/.*Analytics: \([0-9]*\) events\{0,1\} could not be written.*/\1/p' "$work/full/log")
if "$BUILD_DIR/tests/engine_tests" --gtest_filter='AnalyticsTest.AFullDisk*:AnalyticsTest.WhatTheLogCannotTake*' \
  >"$work/full/test" 2>&1; then
  kept=ok
else
  kept=failed
  cat "$work/full/test"
fi
echo "full disk: write errors reported $reported, events lost at exit ${lost:-?}; kept in memory and written once there is room: $kept"
expect "write errors reported" "$reported" 1
[ -n "$lost" ] && [ "$lost" -gt 0 ] || { echo "FAIL: the lost events were not counted"; fail=1; }
expect "the kept events' test" "$kept" ok

# 3. A collector that accepts and never answers, then one that does.
mkdir -p "$work/net"
"$work/collector" silent "$work/net/port" &
collector_pid=$!
while [ ! -s "$work/net/port" ]; do sleep 0.01; done
url="http://127.0.0.1:$(cat "$work/net/port")/events"
play() {  # collector url; prints the seconds the run took
  start=$(now)
  "$GAME" --headless --autoplay --levels 1 --prefs "$work/net/preferences.json" \
    --events "$work/net/analytics.jsonl" --collector "$1" >/dev/null 2>&1 || echo "FAIL: a run with a collector" >&2
  awk -v a="$start" -v b="$(now)" 'BEGIN { printf "%.2f", b - a }'
}
alone=$(STYLERUN_COLLECTOR="" play "")
silent=$(play "$url")
kill "$collector_pid"
wait "$collector_pid" 2>/dev/null || true
waited=$(awk -v a="$alone" -v b="$silent" 'BEGIN { d = b - a; printf "%.2f", d < 0 ? 0 : d }')
logged=$(wc -l <"$work/net/analytics.jsonl")
: >"$work/net/port"
"$work/collector" ok "$work/net/port" "$work/net/bodies" &
collector_pid=$!
while [ ! -s "$work/net/port" ]; do sleep 0.01; done
play "http://127.0.0.1:$(cat "$work/net/port")/events" >/dev/null
kill "$collector_pid"
wait "$collector_pid" 2>/dev/null || true
collector_pid=""
total=$(wc -l <"$work/net/analytics.jsonl")
delivered=$(grep -c '"event":"progression"' "$work/net/bodies" || true)
echo "silent collector: a run with it took ${waited} s longer than one without (the wait is 1 s at most); $logged events logged by then;" \
  "delivered by the next run: $delivered of $total"
awk -v w="$waited" 'BEGIN { exit !(w <= 1.5) }' || { echo "FAIL: quitting waited $waited s for the collector"; fail=1; }
expect "events delivered by the next run" "$delivered" "$total"
exit $fail
