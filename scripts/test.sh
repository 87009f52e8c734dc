#!/usr/bin/env bash
# test.sh: builds the configured builds (mingw-wine, clang-wine, sanitize) and runs every test of
# each; fails if any build or test fails, after running all that can run.
# test.sh check: the edit loop; builds mingw-wine and runs its tests less those labelled slow.
#
# The Windows suites spend most of their time waiting on Wine, so a suite runs while the next build
# compiles: the GCC suite beside the clang and sanitizer builds, then the clang suite beside it.
# Each suite has its own display and Wine prefix; only tests within one suite share a desktop.
# Their reports are printed whole, each when its suite ends.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root" || exit
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

# step NAME COMMAND...: runs COMMAND with its output in NAME's log, then prints the log whole with
# the step's outcome and time; fails as COMMAND does.
step() {
  local name=$1 started=$SECONDS status=0
  shift
  "$@" >"$logs/$name" 2>&1 || status=$?
  local outcome=passed
  [ $status -eq 0 ] || outcome="FAILED ($status)"
  {
    cat "$logs/$name"
    echo "== $name: $outcome in $((SECONDS - started)) s"
  } | flock "$logs" cat
  return $status
}

# shellcheck disable=SC2317 # called through step
build() { cmake --build --preset "$1" -j2; }
# shellcheck disable=SC2317 # called through step
tests() { ctest --preset "$@"; }

if [ "${1:-}" = check ]; then
  step "mingw-wine build" build mingw-wine || exit
  step "mingw-wine tests" tests mingw-wine --label-exclude slow
  exit
fi

status=0
step "mingw-wine build" build mingw-wine || status=1
step "mingw-wine tests" tests mingw-wine &
gcc_tests=$!
{
  failed=0
  step "clang-wine build" build clang-wine || failed=1
  { step "sanitize build" build sanitize && step "sanitize tests" tests sanitize; } || failed=1
  step "clang-wine tests" tests clang-wine || failed=1
  exit $failed
} &
rest=$!
wait $gcc_tests || status=1
wait $rest || status=1
exit $status
