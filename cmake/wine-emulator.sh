#!/usr/bin/env bash
# wine-emulator.sh BUILD_DIR PROGRAM [ARGUMENTS...]: runs a Windows console program under Wine and
# returns its exit code. A cross build runs the programs it makes through it
# (CMAKE_CROSSCOMPILING_EMULATOR, which names the build folder too): the form compiler while it
# builds, the unit tests when ctest runs them. They need no display, and share the Wine prefix
# BUILD_DIR/wine-tools, made the first time it is needed. A prefix of the build folder's own has a
# server of its own, which an interrupted test run can stop without touching another build's.
set -euo pipefail
here=$(dirname "$0")
environment=$(cd "$here/../tests/environment" && pwd)
# shellcheck source=tests/fail.sh
source "$here/../tests/fail.sh"
prefix=$(realpath -m "$1/wine-tools")
shift
log=$prefix.log
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY

# The first program of a Wine session starts Wine's background services, which keep its output
# open for as long as the session lives, so the build step or test that ran it would not end until
# then. So the session is started here, with no caller's output: its server, which outlives its
# last program by half a minute so that the programs of a build or a test run share it, then
# wineboot, which starts the services. The server returns once it listens, or exits with 2 when
# one serves the prefix already: then that session was started here too, under the same lock.
# Neither the server nor the services may inherit the lock, or they would hold it all along.
start_session() {
  local status=0
  timeout 60 wineserver -p30 </dev/null >"$log" 2>&1 {lock}>&- || status=$?
  case $status in
    2) return 0 ;;
    0) ;;
    *)
      echo "wine-emulator: the wineserver of $prefix did not start (exit status $status)" >&2
      return 1
      ;;
  esac
  setsid timeout 120 wine wineboot </dev/null >>"$log" 2>&1 {lock}>&- && return
  status=$?
  local outcome="exited with $status"
  [ $status -ne 124 ] || outcome="did not end within 120 s"
  echo "wine-emulator: wineboot $outcome in $prefix" >&2
  wineserver -k 2>>"$log" || true
  return 1
}

exec {lock}>"$prefix.session.lock"
flock "$lock"
"$environment/make-prefix.sh" --kept "$prefix" || fail "could not make the Wine prefix $prefix"
# A prefix that fails its first use is made anew, once.
if ! start_session; then
  echo "wine-emulator: making $prefix anew (the failed start's log: $log.failed)" >&2
  mv "$log" "$log.failed"
  "$environment/make-prefix.sh" "$prefix" || fail "could not make the Wine prefix $prefix"
  start_session || fail "the Wine session of $prefix did not start; see $log"
fi
exec {lock}>&-
exec wine "$@"
