#!/bin/sh
# Installs what scripts/web-test.sh needs: Debian's chromium (headless, WebGL 2 on
# SwiftShader), node for the packer and the harness, and emscripten for the fixture program.
# Run as root; safe to run again (apt-get keeps what is installed). The web setup calls it.
set -eu

PACKAGES="chromium nodejs emscripten"
missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q </dev/null
  # shellcheck disable=SC2086
  apt-get install -y --no-install-recommends $missing </dev/null
fi
echo "setup-web-browser: $(/usr/bin/chromium --version 2>/dev/null || echo 'chromium missing'), node $(node --version)"
