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
  started=$(start_time_of "$pid") || started=ended
  record "${name}_PID" "$pid"
  record "${name}_START" "$started"
}

recorded() { sed -n "s/^$1=//p" "$state.partial"; }

# How long a daemon may take to start: on a loaded two-core machine, with two test suites and a
# build beside it, the window manager has taken more than 15 s.
daemon_start_timeout=60

# started_or_ended PID START_TIME CONDITION...: CONDITION holds, or the process has ended.
started_or_ended() {
  local pid=$1 started=$2
  shift 2
  "$@" || not_running "$pid" "$started"
}

# wait_for_daemon NAME WHAT CONDITION...: waits for CONDITION, the sign WHAT that the daemon NAME
# has started; if it does not come, says whether the daemon is slow or has ended, with its log.
wait_for_daemon() {
  local name=$1 what=$2 pid started
  shift 2
  pid=$(recorded "${name}_PID") started=$(recorded "${name}_START")
  wait_until "$daemon_start_timeout" started_or_ended "$pid" "$started" "$@" || true
  "$@" && return
  local status=0 outcome
  if running "$pid" "$started"; then
    outcome="$what did not appear within $daemon_start_timeout s, and it is still running"
  else
    wait "$pid" || status=$?
    outcome="it ended with exit status $status before $what appeared"
  fi
  {
    echo "$name did not start: $outcome."
    echo "The end of its log, $state_dir/$name.log:"
    tail -n 20 "$state_dir/$name.log"
  } >&2
  return 1
}

# -displayfd makes Xvfb pick a free display and write its number once it accepts connections.
start_daemon XVFB Xvfb -displayfd 3 -screen 0 "${QUORVANE_SCREEN_SIZE:-1600x1200}x24" -nolisten tcp -extension MIT-SHM \
  3>"$state_dir/display"
display_known() { [ -s "$state_dir/display" ]; }
wait_for_daemon XVFB "its display number" display_known
DISPLAY=:$(head -n1 "$state_dir/display")
export DISPLAY
record DISPLAY "$DISPLAY"

# The window manager's own settings leave out the clock and the load meters, so that screenshots
# depend only on the windows shown.
export ICEWM_PRIVCFG=$here/icewm
start_daemon ICEWM icewm
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wait_for_daemon ICEWM "the window manager's mark on the root window" wm_ready

"$here/make-prefix.sh" "$prefix"
record WINEPREFIX "$prefix"
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# One wineserver for the whole run spares every test the server's start-up.
start_daemon WINESERVER wineserver -f -p
# The server works in its own directory; its socket there means it accepts clients. A Wine
# process that found no socket would start a second server on the prefix.
server_ready() { [ -S "/proc/$(recorded WINESERVER_PID)/cwd/socket" ]; }
wait_for_daemon WINESERVER "its socket" server_ready
# The first Wine program of a server session starts Wine's background services, which live as
# long as the server and keep the output of the program that started them. Started here, they
# hold no test's output open (ctest would wait for it).
setsid timeout 120 wine wineboot </dev/null >>"$state_dir/WINESERVER.log" 2>&1 || {
  echo "wineboot failed (exit status $?, 124: it did not end within 120 s);" \
    "see $state_dir/WINESERVER.log" >&2
  false
}

mv "$state.partial" "$state"
complete=true
echo "environment: DISPLAY=$DISPLAY WINEPREFIX=$prefix"
