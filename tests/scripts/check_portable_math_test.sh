#!/bin/sh
# The check for the C library's transcendental functions on small trees made for the answer:
# each way of calling one fails, naming the file and line; the engine's own functions, the
# exact ones (sqrt, floor, fmod), a variable called log, member functions and comments pass,
# and so does the designers' tool. Then the project itself passes.
#   check_portable_math_test.sh CHECK_SCRIPT PROJECT_ROOT
set -eu
check=$1
project=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

run() {  # run NAME LINE: a tree whose engine/core/a.cpp is a clean file with LINE at line 3
  case=$1
  rm -rf "$work/src"
  mkdir -p "$work/src/engine/core" "$work/src/app/stylerun_data"
  printf '#include <cmath>\nfloat F(float x) {\n%s\n  return x;\n}\n' "$2" > "$work/src/engine/core/a.cpp"
  printf 'double Axis(double x) { return std::log10(x); }\n' > "$work/src/app/stylerun_data/plot.cpp"
  status=0
  "$check" "$work/src" > "$work/out" 2>&1 || status=$?
}
fails() {  # fails NAME LINE: the check refuses it, naming engine/core/a.cpp:3
  run "$1" "$2"
  if [ "$status" -ne 1 ] || ! grep -qF "engine/core/a.cpp:3: " "$work/out"; then
    echo "FAIL ($case): wanted status 1 naming engine/core/a.cpp:3; got status $status:"
    cat "$work/out"
    failures=$((failures + 1))
  fi
}
passes() {  # passes NAME LINE
  run "$1" "$2"
  if [ "$status" -ne 0 ] || [ -s "$work/out" ]; then
    echo "FAIL ($case): wanted status 0 and no output; got status $status:"
    cat "$work/out"
    failures=$((failures + 1))
  fi
}

fails "std::sin" '  x = std::sin(x);'
fails "a float form" '  x = cosf(x) + 1.0f;'
fails "a long double form from the global namespace" '  x = static_cast<float>(::atan2l(x, 1.0L));'
fails "a bare call" '  x = 2.0f * exp(x);'
fails "a bare call returned" '  return pow(x, 2.0f);'
fails "std::hypot with a space" '  x = std::hypot (x, x);'
fails "after a block comment" '  /* slow */ x = std::cbrt(x);'
passes "the engine's own" '  x = engine::Sin(x) + Atan2(x, 1.0f);'
passes "exact functions" '  x = std::sqrt(std::floor(x)) + std::fmod(x, 2.0f);'
passes "a variable called log" '  std::vector<char> log(16);'
passes "a member function" '  x = clock.log(x) + clock->exp(x) + Log::log(x);'
passes "a comment" '  x = x;  // not std::sin(x)'
passes "a block comment" '  /* std::atan2(y, x) */ x = x;'
passes "a string" '  const char* name = "std::sin(x)";'

status=0
"$check" "$project" > "$work/out" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
  echo "FAIL (the project): status $status:"
  cat "$work/out"
  failures=$((failures + 1))
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "check_portable_math: all cases passed"
