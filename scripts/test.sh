#!/usr/bin/env bash
# test.sh: builds the configured builds (mingw-wine, clang-wine, sanitize) and runs every test of
# each; fails if any build or test fails, after running all that can run. A failed build's tests
# are not run: they would test what an earlier build left.
# test.sh check: the edit loop; builds mingw-wine and runs its tests less those labelled slow.
#
# The Windows suites spend most of their time waiting on Wine, so a suite runs while the next build
# compiles: the GCC suite beside the clang and sanitizer builds, then the clang suite beside it.
# Each suite has its own display and Wine prefix; only tests within one suite share a desktop.
# Their reports are printed whole, each when its suite ends.
#
# Ctrl-C (SIGINT) or SIGTERM stops everything the run started, then prints what the steps it cut
# short had printed so far.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root" || exit
# shellcheck source=tests/environment/lib.sh
source tests/environment/lib.sh
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

# report NAME OUTCOME: prints NAME's log whole, if it has one, then its outcome; one report at a
# time.
report() {
  {
    [ ! -e "$logs/$1" ] || cat "$logs/$1"
    echo "== $1: $2"
  } | flock "$logs" cat
}

# step NAME COMMAND...: runs COMMAND with its output in NAME's log, then reports the step's outcome
# and time; fails as COMMAND does.
step() {
  local name=$1 started=$SECONDS status=0
  shift
  "$@" >"$logs/$name" 2>&1 || status=$?
  local outcome=passed
  [ $status -eq 0 ] || outcome="FAILED ($status)"
  touch "$logs/$name.ended"
  report "$name" "$outcome in $((SECONDS - started)) s"
  return $status
}

# shellcheck disable=SC2317 # called through step
build() { cmake --build --preset "$1" -j2; }
# shellcheck disable=SC2317 # called through step
tests() { ctest --preset "$@"; }

# suite PRESET BUILT [CTEST_OPTIONS...]: runs PRESET's tests if its build passed (BUILT is true).
suite() {
  local preset=$1 built=$2
  shift 2
  if $built; then
    step "$preset tests" tests "$preset" "$@"
    return
  fi
  report "$preset tests" "not run: its build failed"
  return 1
}

# shellcheck disable=SC2317 # run as the plan
check() {
  local built=true
  step "mingw-wine build" build mingw-wine || built=false
  suite mingw-wine $built --label-exclude slow
}

# shellcheck disable=SC2317 # run as the plan
everything() {
  local built=true status=0
  step "mingw-wine build" build mingw-wine || built=false
  suite mingw-wine $built &
  local gcc_suite=$!
  {
    local clang=true sanitize=true failed=0
    step "clang-wine build" build clang-wine || clang=false
    step "sanitize build" build sanitize || sanitize=false
    suite sanitize $sanitize || failed=1
    suite clang-wine $clang || failed=1
    exit $failed
  } &
  wait $! || status=1
  wait $gcc_suite || status=1
  return $status
}

# Interrupted, the run ends its plan's process group, then what runs detached from it: the test
# environments (start.sh gives their daemons sessions of their own), stopped from their records,
# and the Wine server of each build's tools prefix with its services.
# shellcheck disable=SC2317 # called by the trap
interrupted() {
  trap '' INT TERM
  kill -TERM -- "-$plan_group" 2>/dev/null
  wait_until 15 group_gone "$plan_group" || kill -KILL -- "-$plan_group" 2>/dev/null
  local build log
  for build in "${windows_builds[@]}"; do
    tests/environment/stop.sh "build/$build/test-environment"
    tests/environment/stop.sh "build/$build/tests/packaging/install-environment"
    [ ! -d "build/$build/wine-tools" ] ||
      WINEPREFIX=$root/build/$build/wine-tools timeout 15 wineserver -k 2>/dev/null
  done
  for log in "$logs"/*; do
    [[ $log == *.ended || -e $log.ended ]] || report "${log##*/}" interrupted
  done
  echo "== interrupted: all the run had started is stopped; the steps not yet started did not run"
  exit "$1"
}

# group_gone GROUP: no process of the process group is left, but zombies that nothing reaps.
# shellcheck disable=SC2317 # called through wait_until
group_gone() {
  ps -e -o pgid=,stat= | awk -v group="$1" '$1 == group && $2 !~ /^Z/ { left = 1 } END { exit left }'
}

plan=everything windows_builds=(mingw-wine clang-wine)
if [ "${1:-}" = check ]; then
  plan=check windows_builds=(mingw-wine)
fi
# The plan runs in a process group of its own, so that an interruption can end all of it at once,
# whatever its processes do with signals. Without a terminal of its own, it reads nothing.
set -m
$plan </dev/null &
plan_group=$!
set +m
trap 'interrupted 130' INT
trap 'interrupted 143' TERM
wait $plan_group
