#!/bin/sh
# Fails when a program needs a window, GL or sound library (SDL, GL, GLES, EGL) at load time:
# the engine's core and the game must build and run without a device.
#   links_no_device_library.sh PROGRAM...
set -eu
status=0
for program in "$@"; do
  needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
  [ -n "$needed" ] || { echo "links_no_device_library: no dynamic section read from $program" >&2; exit 2; }
  device=$(printf '%s\n' "$needed" | grep -E '^lib(SDL2|GL|GLESv[0-9]|EGL|openal|asound|pulse)' || true)
  if [ -n "$device" ]; then
    echo "$program needs $(echo "$device" | tr '\n' ' ')(the core and the game must link no device library)"
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "links_no_device_library: none needed by $*"
exit "$status"
