#!/usr/bin/env bash
# Builds the project from clean in a temporary folder and prints what the build costs: the CPU
# seconds of everything ninja ran (compilers, linkers, and the test programs listing their
# tests after linking) with the wall seconds, the translation units whose headers include the
# JSON library's full header, and the ones that compile again when engine/scene/component.h
# changes. --help lists the options.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
JSON_HEADER=nlohmann/json.hpp
TOUCHED=engine/scene/component.h

usage() {
  cat <<EOF
Usage: scripts/build-stats.sh [--rev REV] [--compare REV] [--build-type T] [-j N]

Builds the working tree (or REV) from clean, with tests and without benchmarks, in a
temporary folder and prints a table: the clean build's CPU seconds (user+sys of the
processes ninja ran) and wall seconds; the translation units including $JSON_HEADER,
those of engine/, game/ and app/ and all of them; and the ones that compile again when
$TOUCHED is touched. The working tree is copied (the files git tracks or
would track, as they are now); a revision is checked out with git worktree. Both, and their
build folders, are removed at the end.

  --rev REV         measure the git revision REV instead of the working tree
  --compare REV     measure REV first, then the working tree (or --rev), one after the other
                    with the same settings, and print both with the ratios new/old
  --build-type T    CMake build type (Release)
  -j N              parallel jobs (nproc: $(nproc))
  -h, --help        this text
EOF
}
die() { echo "build-stats: $*" >&2; exit 2; }
fail() { echo "build-stats: $*" >&2; exit 1; }

rev=""
old_rev=""
build_type=Release
jobs=$(nproc)
while [ $# -gt 0 ]; do
  case $1 in
    -h | --help) usage; exit 0 ;;
    --rev | --compare | --build-type | -j)
      [[ $# -ge 2 && -n $2 ]] || die "$1 needs a value (try --help)"
      case $1 in
        --rev) rev=$2 ;;
        --compare) old_rev=$2 ;;
        --build-type) build_type=$2 ;;
        -j) jobs=$2 ;;
      esac
      shift 2 ;;
    -j*) jobs=${1#-j}; shift ;;
    *) die "unknown argument '$1' (try --help)" ;;
  esac
done
[[ $jobs =~ ^[1-9][0-9]*$ ]] || die "-j needs a positive whole number, not '$jobs'"
for tool in git cmake ninja; do
  command -v "$tool" >/dev/null || die "$tool is not installed (scripts/setup.sh installs what the build needs)"
done
git -C "$ROOT" rev-parse --git-dir >/dev/null 2>&1 || die "$ROOT is not a git repository"
commit_of() {  # commit_of REV: its full hash, or an error naming it
  git -C "$ROOT" rev-parse --verify --quiet "$1^{commit}" || die "unknown revision '$1'"
}
[ -z "$rev" ] || rev=$(commit_of "$rev")
[ -z "$old_rev" ] || old_rev=$(commit_of "$old_rev")

# Everything made goes in one folder; a checked-out revision is also known to git, so it is
# removed through git, on any exit, including a failed build or ctrl-C.
work=$(mktemp -d "${TMPDIR:-/tmp}/build-stats.XXXXXX")
worktrees=()
cleanup() {
  local tree
  for tree in "${worktrees[@]}"; do
    git -C "$ROOT" worktree remove --force "$tree" >/dev/null 2>&1 || true
  done
  rm -rf "$work"
  [ ${#worktrees[@]} -eq 0 ] || git -C "$ROOT" worktree prune || true
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

copy_working_tree() {  # copy_working_tree DEST: the tracked and untracked, not ignored, files as they are
  mkdir -p "$1"
  git -C "$ROOT" ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do
      # A tracked file deleted in the working tree is not part of it.
      if [ -e "$ROOT/$file" ] || [ -L "$ROOT/$file" ]; then printf '%s\0' "$file"; fi
    done |
    tar -C "$ROOT" --null -T - -cf - | tar -C "$1" -xf -
}

# Objects of the shipped code are those under engine/, game/ and app/ of the build folder;
# the rest are the tests'.
count_json_objects() {  # count_json_objects BUILD: "with_shipped of_shipped with_all of_all"
  ninja -C "$1" -t deps | awk -v header="/$JSON_HEADER" '
    /^[^ \t]/ {
      object = $1; sub(/:$/, "", object)
      if (object !~ /\.o$/) { object = ""; next }
      shipped = object ~ /^(engine|game|app)\//
      all++; if (shipped) shipped_all++
      next
    }
    object != "" && substr($1, length($1) - length(header) + 1) == header {
      with_all++; if (shipped) with_shipped++
      object = ""
    }
    END { printf "%d %d %d %d\n", with_shipped, shipped_all, with_all, all }'
}
count_compile_steps() {  # count_compile_steps BUILD: "shipped all" objects a dry run would compile
  ninja -C "$1" -n | awk '
    $2 == "Building" && $NF ~ /\.o$/ { all++; if ($NF ~ /^(engine|game|app)\//) shipped++ }
    END { printf "%d %d\n", shipped, all }'
}
children_seconds() {  # children_seconds TIMES_FILE: user+sys of the children in a `times` output
  awk 'NR == 2 { for (i = 1; i <= 2; i++) { split($i, t, /[ms]/); total += t[1] * 60 + t[2] } }
       END { printf "%.3f\n", total }' "$1"
}

declare -A result
measure() {  # measure COLUMN COMMIT: COMMIT empty for the working tree; fills result[COLUMN.*]
  local column=$1 commit=$2 dir="$work/${1// /-}" started ended
  if [ -n "$commit" ]; then
    echo "build-stats: $column: checking out" >&2
    worktrees+=("$dir/src")
    git -C "$ROOT" worktree add --quiet --detach "$dir/src" "$commit" >&2
  else
    echo "build-stats: $column: copying" >&2
    copy_working_tree "$dir/src"
  fi
  echo "build-stats: $column: configuring ($build_type)" >&2
  # No compiler launcher from the environment: a compiler cache would answer from earlier
  # builds. No regeneration rule: a dry run would stop at the glob check it always runs.
  if ! env -u CMAKE_CXX_COMPILER_LAUNCHER cmake -S "$dir/src" -B "$dir/build" -G Ninja \
      -DCMAKE_BUILD_TYPE="$build_type" -DSTYLERUN_TESTS=ON -DSTYLERUN_BENCH=OFF \
      -DCMAKE_SUPPRESS_REGENERATION=ON >"$dir/configure.log" 2>&1; then
    cat "$dir/configure.log" >&2
    fail "$column: configuring failed"
  fi
  echo "build-stats: $column: building with $jobs jobs" >&2
  # ninja's own progress and the compilers' messages go to stderr; stdout is the table's.
  times >"$dir/times.before"
  started=$EPOCHREALTIME
  ninja -C "$dir/build" -j "$jobs" >&2 || fail "$column: the build did not finish"
  ended=$EPOCHREALTIME
  times >"$dir/times.after"
  result[$column.cpu]=$(awk -v a="$(children_seconds "$dir/times.after")" -v b="$(children_seconds "$dir/times.before")" \
    'BEGIN { printf "%.1f", a - b }')
  result[$column.wall]=$(awk -v a="$ended" -v b="$started" 'BEGIN { printf "%.1f", a - b }')
  # Counted in a command substitution, which is waited for, so no CPU of theirs lands in the
  # next column's build.
  read -r result["$column.json_shipped"] result["$column.shipped"] result["$column.json_all"] result["$column.all"] \
    <<<"$(count_json_objects "$dir/build")"
  if [ -f "$dir/src/$TOUCHED" ]; then
    touch "$dir/src/$TOUCHED"
    read -r result["$column.touch_shipped"] result["$column.touch_all"] <<<"$(count_compile_steps "$dir/build")"
  else
    result[$column.touch_shipped]=-
    result[$column.touch_all]=-
  fi
  # The next build needs the room more than anyone needs these objects.
  rm -rf "$dir/build"
}

describe() {  # describe COMMIT: a line saying what a column measured (the working tree when empty)
  if [ -n "$1" ]; then
    local line
    line=$(git -C "$ROOT" log -1 --format='%h %s' "$1")
    [ ${#line} -le 80 ] || line="${line:0:77}..."
    echo "$line"
  else
    local state=clean
    [ -z "$(git -C "$ROOT" status --porcelain)" ] || state="with uncommitted changes"
    echo "working tree at $(git -C "$ROOT" rev-parse --short HEAD), $state"
  fi
}

new_column=${rev:+$(git -C "$ROOT" rev-parse --short "$rev")}
new_column=${new_column:-working tree}
# Said before building: the working tree as it is when copied.
new_line=$(describe "$rev")
columns=()
if [ -n "$old_rev" ]; then
  old_column=$(git -C "$ROOT" rev-parse --short "$old_rev")
  old_line=$(describe "$old_rev")
  # The same revision twice still makes two folders.
  [ "$old_column" != "$new_column" ] || new_column="$new_column-again"
  measure "$old_column" "$old_rev"
  columns+=("$old_column")
fi
measure "$new_column" "$rev"
columns+=("$new_column")

ratio() {  # ratio NEW OLD: NEW/OLD with two decimals, "-" when it has no meaning
  awk -v n="$1" -v o="$2" 'BEGIN { if (n == "-" || o == "-" || o + 0 == 0) print "-"; else printf "%.2f\n", n / o }'
}
width=14
for column in "${columns[@]}"; do [ ${#column} -lt $((width - 2)) ] || width=$((${#column} + 2)); done
row() {  # row LABEL FIELD [OF_FIELD]: a value per column ("N of M" with OF_FIELD), and new/old when comparing
  local label=$1 field=$2 of=${3:-} column value
  printf '%-46s' "$label"
  for column in "${columns[@]}"; do
    value=${result[$column.$field]}
    [ -z "$of" ] || [ "$value" = - ] || value="$value of ${result[$column.$of]}"
    printf '%*s' "$width" "$value"
  done
  [ ${#columns[@]} -lt 2 ] || printf '%*s' 10 "$(ratio "${result[${columns[1]}.$field]}" "${result[${columns[0]}.$field]}")"
  printf '\n'
}

echo
if [ -n "$old_rev" ]; then
  echo "old  $old_line"
  echo "new  $new_line"
else
  echo "$new_line"
fi
echo "$build_type build, tests on, benchmarks off, $jobs jobs"
echo
printf '%-46s' ""
for column in "${columns[@]}"; do printf '%*s' "$width" "$column"; done
[ ${#columns[@]} -lt 2 ] || printf '%*s' 10 "new/old"
printf '\n'
row "clean build: CPU s (user+sys of ninja's jobs)" cpu
row "clean build: wall s" wall
echo "translation units including $JSON_HEADER"
row "  engine/, game/, app/" json_shipped shipped
row "  all (with tests)" json_all all
echo "translation units compiled again after touching $TOUCHED"
row "  engine/, game/, app/" touch_shipped shipped
row "  all (with tests)" touch_all all
