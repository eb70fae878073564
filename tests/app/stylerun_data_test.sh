#!/bin/sh
# The command line of stylerun-data: output lines and exit status of validate and --help.
set -u
TOOL="$1"
FIXTURES="$2"
fail=0
check() {  # description, expected status, actual status
  if [ "$2" != "$3" ]; then
    echo "FAIL: $1: exit status $3, expected $2"
    fail=1
  fi
}

out=$("$TOOL" validate "$FIXTURES/broken" 2>/dev/null)
check "validate broken" 1 $?
echo "$out" | grep -qx 'level.json: /root/name: expected the object'"'"'s name as a string, found number' ||
  { echo "FAIL: missing the level.json line in: $out"; fail=1; }
echo "$out" | grep -qx 'styles/a.json: /colour: unknown field "colour" of EventChannel' ||
  { echo "FAIL: missing the styles/a.json line in: $out"; fail=1; }
[ "$(echo "$out" | wc -l)" -eq 2 ] || { echo "FAIL: expected two lines, got: $out"; fail=1; }

"$TOOL" validate "$FIXTURES/clean" >/dev/null 2>&1
check "validate clean" 0 $?
"$TOOL" validate "$FIXTURES/missing-folder" >/dev/null 2>&1
check "validate a missing folder" 2 $?
"$TOOL" validate a b >/dev/null 2>&1
check "validate with two folders" 2 $?
"$TOOL" frobnicate >/dev/null 2>&1
check "unknown command" 2 $?
"$TOOL" --help | grep -q "validate \[DATA_DIR\]"
check "--help explains validate" 0 $?
exit $fail
