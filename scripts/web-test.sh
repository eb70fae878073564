#!/bin/sh
# The web harness's tests and the game's page: the packer's own tests, then the fixture
# program (a tiny WebGL 2 program, tests/web/fixture) built with emcc, packed with
# web-pack.mjs and driven in headless chromium by web-test.mjs, once as it is and once
# misbehaving on purpose, where each of the harness's guards must fail; then the game's page
# with tests/web/game_checks.mjs, its bot's lines compared with the desktop program's; then a
# page of its own carrying a recording of the desktop's bot (two levels), as it is and with a
# state edited, replayed with tests/web/replay_checks.mjs.
# scripts/setup-web.sh (as root) installs what it needs. Exit 1 when a check failed.
#
#   scripts/web-test.sh     screenshots and logs under build-web/web-test/
#   PAGE=FILE               checks that page instead of building build-web/stylerun.html
#   BUILD_DIR=DIR           the desktop build whose stylerun the bot's lines come from (as
#                           for scripts/web.sh; else build-web/desktop-tool)
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT="$ROOT/build-web/web-test"
FIXTURE="$ROOT/tests/web/fixture"
# emscripten 3.1.6 runs its JavaScript tools with this machine's node, which finds the
# packaged modules (acorn) only here.
export NODE_PATH=/usr/share/nodejs

for tool in emcc node /usr/bin/chromium; do
  command -v "$tool" >/dev/null || { echo "web-test: no $tool: run scripts/setup-web-browser.sh as root" >&2; exit 1; }
done
rm -rf "$OUT"
mkdir -p "$OUT"

echo "web-test: the packer"
node --test "$ROOT/tests/web/web_pack_test.mjs" >"$OUT/web-pack-test.log" 2>&1 || { cat "$OUT/web-pack-test.log" >&2; exit 1; }
grep -E '^# (pass|fail)' "$OUT/web-pack-test.log"

echo "web-test: the fixture with emcc"
emcc -O2 -std=c++20 -Wall -Wextra -Werror "$FIXTURE/fixture.cpp" -o "$OUT/fixture.js" \
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 \
  -sEXPORTED_RUNTIME_METHODS=FS -sMINIFY_HTML=0
node "$ROOT/scripts/web-pack.mjs" --js "$OUT/fixture.js" --wasm "$OUT/fixture.wasm" --data "$FIXTURE/data" \
  --out "$OUT/fixture.html" --title "stylerun fixture"
cat "$OUT/fixture.js" "$FIXTURE/misbehaving.js" >"$OUT/misbehaving.js"
node "$ROOT/scripts/web-pack.mjs" --js "$OUT/misbehaving.js" --wasm "$OUT/fixture.wasm" --data "$FIXTURE/data" \
  --out "$OUT/misbehaving.html" --title "stylerun fixture, misbehaving" >/dev/null

status=0
echo "web-test: the fixture in chromium"
node "$ROOT/scripts/web-test.mjs" "$FIXTURE/checks.mjs" "$OUT/fixture.html" --out "$OUT/fixture" || status=1
echo "web-test: the harness's guards on a misbehaving page"
node "$ROOT/scripts/web-test.mjs" "$FIXTURE/misbehaving_checks.mjs" "$OUT/misbehaving.html" --out "$OUT/misbehaving" || status=1

if [ -z "${PAGE:-}" ]; then
  echo "web-test: the game's page (scripts/web.sh)"
  sh "$ROOT/scripts/web.sh"
  PAGE="$ROOT/build-web/stylerun.html"
fi
echo "web-test: the desktop's bot"
DESKTOP=$(sh "$ROOT/scripts/web-desktop.sh" stylerun)
echo "web-test: the game's page in chromium"
STYLERUN_DESKTOP="$DESKTOP/app/stylerun/stylerun" \
  node "$ROOT/scripts/web-test.mjs" "$ROOT/tests/web/game_checks.mjs" "$PAGE" --out "$OUT/game" || status=1

# The shipped page stays as it is: the replays go into a page of their own, from the same
# program and data.
echo "web-test: the desktop's recording on a page"
"$DESKTOP/app/stylerun/stylerun" --headless --autoplay --levels 2 --seed 1 --data "$ROOT/data" \
  --record "$OUT/run.srr" >"$OUT/record.log" 2>&1 || { cat "$OUT/record.log" >&2; exit 1; }
EDITED_FRAME=$(node "$ROOT/scripts/replay-edit-state.mjs" "$OUT/run.srr" "$OUT/edited.srr")
WEB="$ROOT/build-web"
node "$ROOT/scripts/web-pack.mjs" --js "$WEB/stylerun.js" --wasm "$WEB/stylerun.wasm" --data "$ROOT/data" \
  --file "/fonts/game.fontatlas=$WEB/game.fontatlas" --file "/replays/run.srr=$OUT/run.srr" \
  --file "/replays/edited.srr=$OUT/edited.srr" --out "$OUT/replay.html" --title "stylerun replays" >/dev/null
STYLERUN_DESKTOP="$DESKTOP/app/stylerun/stylerun" STYLERUN_REPLAY="$OUT/run.srr" STYLERUN_EDITED_FRAME="$EDITED_FRAME" \
  node "$ROOT/scripts/web-test.mjs" "$ROOT/tests/web/replay_checks.mjs" "$OUT/replay.html" --out "$OUT/replay" || status=1
exit $status
