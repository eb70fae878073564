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
# What the game cannot play is refused: a folder of a level manager, its lists and a level.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/scenes" "$scratch/levels"
echo '{"type": "Template", "root": {"components": [{"type": "LevelManagerDebugger", "levelSet": "levels/levelSet", "skippableLevelsIndex": "levels/skippable"}]}}' >"$scratch/scenes/boot.json"
echo '{"type": "Template", "root": {"name": "Level", "position": [0, 1.5, 0]}}' >"$scratch/levels/level-01.json"
echo '{"type": "SharedList<Object>", "items": ["levels/level-01"]}' >"$scratch/levels/levelSet.json"
echo '{"type": "SharedList<int>", "items": [3]}' >"$scratch/levels/skippable.json"
out=$("$TOOL" validate "$scratch" 2>/dev/null)
check "validate a skippable index outside the set" 1 $?
[ "$out" = 'levels/skippable.json: /items/0: level index 3 is outside the level set "levels/levelSet" (1 levels, indexes 0 to 0)' ] ||
  { echo "FAIL: unexpected validate output: $out"; fail=1; }
echo '{"type": "SharedList<int>", "items": [0]}' >"$scratch/levels/skippable.json"
"$TOOL" validate "$scratch" >/dev/null 2>&1
check "validate the playable folder" 0 $?
mkdir "$scratch/levels/level-02.json"
out=$("$TOOL" validate "$scratch" 2>/dev/null)
check "validate a folder named like a data file" 1 $?
[ "$out" = 'levels/level-02.json: /: is a directory, where a data file should be' ] ||
  { echo "FAIL: unexpected validate output: $out"; fail=1; }
rmdir "$scratch/levels/level-02.json"

# The font atlas of a folder's characters: its strings (names of types, assets and objects
# among them), its sources' literals (W and é only there), and the digits.
mkdir -p "$scratch/src"
echo 'auto s = "Wé";' >"$scratch/src/label.cpp"
out=$("$TOOL" font-atlas "$scratch" "$scratch/atlas.fontatlas" --sources "$scratch/src" 2>/dev/null)
check "font-atlas" 0 $?
[ "$out" = '47 characters:  %+,-./0123456789<>?DLMOSTWabcdeghijklmnprstuvé' ] || { echo "FAIL: unexpected font-atlas output: $out"; fail=1; }
[ -s "$scratch/atlas.fontatlas" ] || { echo "FAIL: font-atlas wrote no atlas"; fail=1; }
"$TOOL" font-atlas "$scratch" "$scratch/atlas.fontatlas" --sources "$scratch/none" >/dev/null 2>&1
check "font-atlas with a missing source folder" 2 $?
rm -r "$scratch/src" "$scratch/atlas.fontatlas"

# A value a float cannot hold is refused, and format writes nothing rather than change it.
echo '{"type": "Template", "root": {"name": "Level", "position": [1e300, -0.1, 6]}}' >"$scratch/levels/level-01.json"
before=$(cat "$scratch/levels/level-01.json")
out=$("$TOOL" format "$scratch" 2>/dev/null)
check "format with a float out of range" 1 $?
[ "$out" = "levels/level-01.json: /root/position/0: number out of a float's range: 1e+300" ] ||
  { echo "FAIL: unexpected format output: $out"; fail=1; }
[ "$(cat "$scratch/levels/level-01.json")" = "$before" ] || { echo "FAIL: format changed the level"; fail=1; }

"$TOOL" frobnicate >/dev/null 2>&1
check "unknown command" 2 $?
"$TOOL" --help | grep -q "validate \[DATA_DIR\]"
check "--help explains validate" 0 $?
exit $fail
