#!/usr/bin/env bash
# wine-emulator.sh PROGRAM [ARGUMENTS...]: runs a Windows console program under Wine and returns
# its exit code. A cross build runs the programs it makes through it (CMAKE_CROSSCOMPILING_EMULATOR):
# the form compiler while it builds, the unit tests when ctest runs them. They need no display, and
# share one Wine prefix kept in the user's cache, made the first time it is needed.
set -euo pipefail
environment=$(cd "$(dirname "$0")/../tests/environment" && pwd)
# shellcheck source=tests/environment/lib.sh
source "$environment/lib.sh"
prefix=$("$environment/make-prefix.sh" --cached tools)
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY

# The first program of a Wine session starts Wine's background services, which keep its output
# open for as long as the session lives, so the build step or test that ran it would not end until
# then. So the session is started here, with no caller's output, unless the one started last is
# still running; its server outlives its last program by half a minute, so that the programs of a
# build or a test run share it.
start_session() {
  local session=$prefix.session
  # shellcheck source=/dev/null # written below by an earlier run
  [ -e "$session" ] && source "$session" && running "$server_pid" "$server_start" && return
  # Neither the server nor the services may inherit the lock, or they would hold it all along.
  setsid wineserver -f -p30 </dev/null >/dev/null 2>&1 {lock}>&- &
  server_pid=$!
  # Where a server this script did not start already serves the prefix (a Wine program started it
  # when the recorded one had just ended), the new one exits at once; the session is then that
  # server's, and the next run starts a server of its own once it has gone.
  server_start=$(start_time_of "$server_pid") || server_start=ended
  echo "server_pid=$server_pid server_start=$server_start" >"$session"
  setsid timeout 120 wine wineboot </dev/null >/dev/null 2>&1 {lock}>&-
}
exec {lock}>"$prefix.session.lock"
flock "$lock"
start_session
exec {lock}>&-
exec wine "$@"
