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
# shellcheck source=tests/environment/lib.sh
source "$environment/lib.sh"
# shellcheck source=tests/environment/wine.sh
source "$environment/wine.sh"
prefix=$(realpath -m "$1/wine-tools")
shift
log=$prefix.log
export WINEPREFIX=$prefix
unset DISPLAY

# The first program of a Wine session starts Wine's background services, which keep its output
# open for as long as the session lives, so the build step or test that ran it would not end until
# then. So the session is started here, with no caller's output: its server, which outlives its
# last program by half a minute so that the programs of a build or a test run share it, then
# wineboot, which starts the services. The server stays in the caller's process group (wine.sh);
# it exits with 2 when one serves the prefix already: then that session was started here too,
# under the same lock, which neither the server nor the services may inherit.
# Waits: 60 s for the server, 120 s for wineboot; twice when the prefix is made anew, with
# make-prefix.sh's 540 s each time: 1440 s in all.
start_session() {
  serve_prefix "$log" -p30
  local keeper=$server_keeper started
  started=$(start_time_of "$keeper") || started=ended
  server_up() { server_listening "$keeper" || not_running "$keeper" "$started"; }
  wait_until 60 server_up || true
  if ! server_listening "$keeper"; then
    local status=0
    if not_running "$keeper" "$started"; then
      wait "$keeper" || status=$?
      [ $status -ne 2 ] || return 0
    fi
    echo "wine-emulator: the wineserver of $prefix did not start within 60 s; its log: $log" >&2
    return 1
  fi
  local status
  timeout --foreground 120 wine wineboot </dev/null >>"$log" 2>&1 {lock}>&- && return
  status=$?
  local outcome="exited with $status"
  [ $status -ne 124 ] || outcome="did not end within 120 s"
  echo "wine-emulator: wineboot $outcome in $prefix" >&2
  wineserver -k 2>>"$log" || true
  return 1
}

exec {lock}>"$prefix.session.lock"
flock "$lock"
"$environment/make-prefix.sh" --kept "$prefix" {lock}>&- || fail "could not make the Wine prefix $prefix"
# A prefix that fails its first use is made anew, once.
if ! start_session; then
  echo "wine-emulator: making $prefix anew (the failed start's log: $log.failed)" >&2
  mv "$log" "$log.failed"
  "$environment/make-prefix.sh" "$prefix" {lock}>&- || fail "could not make the Wine prefix $prefix"
  start_session || fail "the Wine session of $prefix did not start; see $log"
fi
exec {lock}>&-
exec wine "$@"
