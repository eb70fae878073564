#!/bin/sh
# Installs what the web build needs (Debian's emscripten and its node), and fetches Bullet's
# Debian source package into build-web/deps/, which scripts/web.sh compiles with emcc; then
# scripts/setup-web-browser.sh for the browser the page is tested in.
# Run as root. Safe to run again: installed packages, the source line and the fetched source
# are each kept as they are.
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
DEPS="$ROOT/build-web/deps"
# emscripten brings node and its own clang; dpkg-dev unpacks source packages; the library
# headers are the desktop build's, which the web build reads for its header-only libraries.
PACKAGES="emscripten nodejs dpkg-dev nlohmann-json3-dev libstb-dev cmake ninja-build"
SOURCE_LIST=/etc/apt/sources.list.d/stylerun-deb-src.sources

if [ "$(id -u)" -ne 0 ]; then
  echo "setup-web: run as root (it installs Debian packages)" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
updated=no
if [ -n "$missing" ]; then
  echo "setup-web: installing$missing"
  apt-get update -q
  updated=yes
  # shellcheck disable=SC2086
  apt-get install -y -q --no-install-recommends $missing
else
  echo "setup-web: all packages present"
fi

# `apt-get source` reads deb-src entries: add one for the installed suite, from the mirror
# its packages come from, unless the apt sources (one-line or deb822, apt reads both) have it.
. /etc/os-release
targets() { apt-get indextargets --no-release-info --format '$(TARGET_OF) $(RELEASE) $(REPO_URI)'; }
if targets | grep -q "^deb-src $VERSION_CODENAME "; then
  echo "setup-web: a deb-src source for $VERSION_CODENAME is configured"
else
  mirror=$(targets | awk -v suite="$VERSION_CODENAME" '$1 == "deb" && $2 == suite { print $3; exit }')
  mirror=${mirror:-http://deb.debian.org/debian/}
  echo "setup-web: adding $SOURCE_LIST (deb-src $mirror $VERSION_CODENAME)"
  cat >"$SOURCE_LIST" <<EOF
Types: deb-src
URIs: $mirror
Suites: $VERSION_CODENAME
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  updated=no
fi

if ls -d "$DEPS"/bullet-*/src/BulletDynamics >/dev/null 2>&1; then
  echo "setup-web: Bullet's source is in $DEPS"
else
  [ "$updated" = yes ] || apt-get update -q
  mkdir -p "$DEPS"
  echo "setup-web: fetching Bullet's source package into $DEPS"
  (cd "$DEPS" && apt-get source -q bullet)
  ls -d "$DEPS"/bullet-*/src/BulletDynamics >/dev/null
fi
sh "$ROOT/scripts/setup-web-browser.sh"
echo "setup-web: done"
