#!/bin/sh
# The build-cost script's command line, on copies of it in small folders made for the answer
# (one a git repository, one not): help, and each wrong argument refused with its reason
# before anything is checked out or built.
#   build_stats_test.sh BUILD_STATS_SCRIPT
set -eu
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
# The plain folder must not be taken for part of a repository that holds the temporary folder.
GIT_CEILING_DIRECTORIES=$work
export GIT_CEILING_DIRECTORIES
mkdir -p "$work/repo/scripts" "$work/plain/scripts"
cp "$script" "$work/repo/scripts/build-stats.sh"
cp "$script" "$work/plain/scripts/build-stats.sh"
git init -q "$work/repo"

check() {  # check FOLDER STATUS TEXT ARGUMENT...: the exit status and a line of the output
  folder=$1 want=$2 text=$3
  shift 3
  status=0
  TMPDIR="$work/tmp" "$work/$folder/scripts/build-stats.sh" "$@" > "$work/out" 2>&1 || status=$?
  if [ "$status" -ne "$want" ] || ! grep -qF -- "$text" "$work/out"; then
    echo "FAIL (build-stats.sh $*): wanted status $want and \"$text\"; got status $status:"
    cat "$work/out"
    failures=$((failures + 1))
  fi
}
mkdir -p "$work/tmp"

check repo 0 "Usage: scripts/build-stats.sh" --help
check repo 0 "--compare REV" -h
check repo 2 "unknown argument '--fast'" --fast
check repo 2 "unknown argument 'Debug'" --build-type Release Debug
check repo 2 "--rev needs a value" --rev
check repo 2 "--build-type needs a value" --build-type ""
check repo 2 "-j needs a positive whole number, not '0'" -j 0
check repo 2 "-j needs a positive whole number, not 'x'" -jx
check repo 2 "unknown revision 'no-such-revision'" --rev no-such-revision
check repo 2 "unknown revision 'no-such-revision'" --compare no-such-revision -j 2
check plain 2 "plain is not a git repository" --compare HEAD

# Nothing was made for a command line refused.
if [ -n "$(ls -A "$work/tmp")" ] || [ "$(git -C "$work/repo" worktree list | wc -l)" -ne 1 ]; then
  echo "FAIL: a refused command line left a folder or a worktree behind"
  failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] && echo "build-stats: all command lines answered as expected"
exit "$failures"
