#!/bin/sh
# The web build: Bullet's collision, dynamics and math libraries compiled from Debian's source
# package with emcc, then the web program (app/stylerun_web: stylerun.js and stylerun.wasm),
# the glyph atlas baked by the desktop's designers' tool, and the one page that holds them
# all with the data folder, build-web/stylerun.html (docs/web.md). scripts/setup-web.sh (as
# root) installs the tools and fetches Bullet's source.
#
#   scripts/web.sh        everything under build-web/ (JOBS=n for parallel compiles, default 6)
#   BUILD_DIR=build scripts/web.sh
#                         takes that desktop build's stylerun-data for the atlas; without it
#                         one is built (Release, the tool alone) in build-web/desktop-tool
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT="$ROOT/build-web"
DEPS="$OUT/deps"
JOBS=${JOBS:-6}
# emscripten 3.1.6 runs its JavaScript tools with this machine's node, which finds the
# packaged modules (acorn) only here.
export NODE_PATH=/usr/share/nodejs

say() { echo "web: $*"; }
# Runs a step with its output in a log; on failure shows the log's end.
step() {
  log=$1
  shift
  if ! "$@" >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "web: failed (whole output in $log)" >&2
    exit 1
  fi
}

command -v emcmake >/dev/null || { echo "web: no emscripten: run scripts/setup-web.sh as root" >&2; exit 1; }
BULLET_SRC=$(ls -d "$DEPS"/bullet-*/ 2>/dev/null | head -n 1)
[ -n "$BULLET_SRC" ] || { echo "web: no Bullet source in $DEPS: run scripts/setup-web.sh as root" >&2; exit 1; }
BULLET_SRC=${BULLET_SRC%/}

# The header-only libraries come from Debian's /usr/include, one folder each: putting all of
# /usr/include on emcc's path would mix the desktop's C library headers into the wasm build.
say "header-only libraries into $OUT/include"
mkdir -p "$OUT/include"
for lib in nlohmann stb; do
  [ -d "/usr/include/$lib" ] || { echo "web: /usr/include/$lib is missing: run scripts/setup-web.sh" >&2; exit 1; }
  ln -sfn "/usr/include/$lib" "$OUT/include/$lib"
done

# Single precision, as Debian's desktop package: the engine is written against float Bullet.
say "Bullet $(basename "$BULLET_SRC") with emcc"
step "$OUT/bullet-configure.log" emcmake cmake -S "$BULLET_SRC" -B "$OUT/bullet" -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=Release \
  -DUSE_DOUBLE_PRECISION=OFF -DBUILD_SHARED_LIBS=OFF -DBUILD_BULLET3=OFF -DBUILD_EXTRAS=OFF \
  -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF \
  -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF \
  -DUSE_GLUT=OFF -DINSTALL_LIBS=OFF -DINSTALL_CMAKE_FILES=OFF
step "$OUT/bullet-build.log" cmake --build "$OUT/bullet" -j "$JOBS" --target BulletDynamics BulletCollision LinearMath

# For size (-Os), and linked as one (-flto): about 7 % less wasm than -Os alone.
say "the web program with emcc"
step "$OUT/stylerun-configure.log" emcmake cmake -S "$ROOT" -B "$OUT/stylerun" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
  -DCMAKE_CXX_FLAGS=-flto -DCMAKE_EXE_LINKER_FLAGS=-flto \
  -DSTYLERUN_WEB_BULLET_SOURCE="$BULLET_SRC/src" -DSTYLERUN_WEB_BULLET_LIBS="$OUT/bullet/src" \
  -DSTYLERUN_WEB_INCLUDE="$OUT/include"
step "$OUT/stylerun-build.log" cmake --build "$OUT/stylerun" -j "$JOBS" --target stylerun_web
# Ours stay at zero warnings here as on the desktop.
if grep -q "warning:" "$OUT/stylerun-build.log"; then
  grep -A4 "warning:" "$OUT/stylerun-build.log" >&2
  echo "web: the web program built with warnings (whole output in $OUT/stylerun-build.log)" >&2
  exit 1
fi
for part in "$OUT/stylerun/stylerun.js" "$OUT/stylerun/stylerun.wasm"; do
  [ -f "$part" ] || { echo "web: $part was not built" >&2; exit 1; }
  cp "$part" "$OUT/"
done

# The atlas is baked on the desktop, where the font is: the page ships only its glyphs.
say "the desktop's stylerun-data"
TOOL="$(sh "$ROOT/scripts/web-desktop.sh" stylerun-data)/app/stylerun_data/stylerun-data"
say "the glyph atlas"
step "$OUT/font-atlas.log" "$TOOL" font-atlas "$ROOT/data" "$OUT/game.fontatlas" \
  --sources "$ROOT/game" "$ROOT/app/stylerun" "$ROOT/engine/ui"

say "the page"
node "$ROOT/scripts/web-pack.mjs" --js "$OUT/stylerun.js" --wasm "$OUT/stylerun.wasm" --data "$ROOT/data" \
  --file "/fonts/game.fontatlas=$OUT/game.fontatlas" --out "$OUT/stylerun.html" --title stylerun
