#!/usr/bin/env bash
# start.sh STATE_DIR PREFIX: starts a virtual X display with a window manager and a persistent
# wineserver for a new Wine prefix PREFIX (make-prefix.sh). What it started is recorded in
# STATE_DIR/environment, for run-windows.sh to use and for stop.sh to end.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/environment/lib.sh
source "$here/lib.sh"

state_dir=$1
prefix=$(realpath -m "$2")
state=$state_dir/environment

# A left-over environment of an aborted run is stopped first; its display would stay busy.
[ -e "$state" ] && "$here/stop.sh" "$state_dir"
mkdir -p "$state_dir"
rm -f "$state_dir"/*.log "$state_dir/display"

record() { echo "$1=$2" >>"$state.partial"; }
rm -f "$state.partial"

# A start that does not complete stops whatever it had started.
complete=false
stop_unless_complete() {
  $complete && return
  [ -e "$state.partial" ] && mv "$state.partial" "$state"
  "$here/stop.sh" "$state_dir"
}
trap stop_unless_complete EXIT

# Daemons run in sessions of their own, with no inherited output, so that ctest (which waits for
# the output pipes of a test to close) sees the fixture set-up end.
start_daemon() {
  local name=$1
  shift
  setsid "$@" </dev/null >>"$state_dir/$name.log" 2>&1 &
  local pid=$!
  local started
  started=$(start_time_of "$pid")
  record "${name}_PID" "$pid"
  record "${name}_START" "$started"
}

# -displayfd makes Xvfb pick a free display and write its number once it accepts connections.
start_daemon XVFB Xvfb -displayfd 3 -screen 0 "${QUORVANE_SCREEN_SIZE:-1600x1200}x24" -nolisten tcp -extension MIT-SHM \
  3>"$state_dir/display"
display_known() { [ -s "$state_dir/display" ]; }
wait_until 15 display_known || { echo "Xvfb did not start; see $state_dir/XVFB.log" >&2; false; }
DISPLAY=:$(head -n1 "$state_dir/display")
export DISPLAY
record DISPLAY "$DISPLAY"

# The window manager's own settings leave out the clock and the load meters, so that screenshots
# depend only on the windows shown.
export ICEWM_PRIVCFG=$here/icewm
start_daemon ICEWM icewm
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wait_until 15 wm_ready || { echo "icewm did not start; see $state_dir/ICEWM.log" >&2; false; }

"$here/make-prefix.sh" "$prefix"
record WINEPREFIX "$prefix"
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# One wineserver for the whole run spares every test the server's start-up.
start_daemon WINESERVER wineserver -f -p
# The server works in its own directory; its socket there means it accepts clients. A Wine
# process that found no socket would start a second server on the prefix.
server_pid=$(sed -n 's/^WINESERVER_PID=//p' "$state.partial")
server_ready() { [ -S "/proc/$server_pid/cwd/socket" ]; }
wait_until 15 server_ready ||
  { echo "wineserver did not start; see $state_dir/WINESERVER.log" >&2; false; }
# The first Wine program of a server session starts Wine's background services, which live as
# long as the server and keep the output of the program that started them. Started here, they
# hold no test's output open (ctest would wait for it).
setsid timeout 120 wine wineboot </dev/null >>"$state_dir/WINESERVER.log" 2>&1

mv "$state.partial" "$state"
complete=true
echo "environment: DISPLAY=$DISPLAY WINEPREFIX=$prefix"
