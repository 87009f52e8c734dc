#!/usr/bin/env bash
# start.sh STATE_DIR PREFIX: starts a virtual X display with a window manager and a persistent
# wineserver for a new Wine prefix PREFIX (make-prefix.sh). What it started is recorded in
# STATE_DIR/environment, for run-windows.sh to use and for stop.sh to end.
#
# Everything it starts stays in the caller's process group, so that Ctrl-C ends the run with it.
# Waits, each with its own message: 60 s for each of three daemons, make-prefix.sh (at most 540 s,
# see there), 120 s for wineboot, and 55 s for stop.sh before the start and again after a failed
# one: 950 s in all.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/environment/lib.sh
source "$here/lib.sh"
# shellcheck source=tests/environment/wine.sh
source "$here/wine.sh"

state_dir=$1
prefix=$(realpath -m "$2")
state=$state_dir/environment

# What an aborted run left is stopped first: its display would stay busy. A start that ctest's
# time-out killed had no chance to stop what it had started, which only its partial record names.
"$here/stop.sh" "$state_dir"
mkdir -p "$state_dir"
rm -f "$state_dir"/*.log "$state_dir/display"

record() { echo "$1=$2" >>"$state.partial"; }

# A start that does not complete stops whatever it had started.
complete=false
stop_unless_complete() {
  $complete || "$here/stop.sh" "$state_dir"
}
trap stop_unless_complete EXIT

# record_daemon NAME PID: the daemon's pid and start time, for stop.sh.
record_daemon() {
  local started
  started=$(start_time_of "$2") || started=ended
  record "${1}_PID" "$2"
  record "${1}_START" "$started"
}

# Daemons inherit no output, so that ctest (which waits for the output pipes of a test to close)
# sees the fixture set-up end. A background job of a script starts with SIGINT ignored; a daemon
# must end on Ctrl-C as the rest of the run does.
start_daemon() {
  local name=$1
  shift
  env --default-signal=INT,QUIT "$@" </dev/null >>"$state_dir/$name.log" 2>&1 &
  record_daemon "$name" $!
}

recorded() { sed -n "s/^$1=//p" "$state.partial"; }

# How long a daemon may take to start: on a loaded two-core machine, with a build beside it, the
# window manager has taken more than 15 s.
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
start_daemon XVFB Xvfb -displayfd 3 -screen 0 "${QUORVANE_SCREEN_SIZE:-1600x1200}x24" -nolisten tcp \
  -extension MIT-SHM 3>"$state_dir/display"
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
export WINEPREFIX=$prefix
# One wineserver for the whole run spares every test the server's start-up. What is recorded is
# its keeper (wine.sh), which outlives it.
serve_prefix "$state_dir/WINESERVER.log" -p
record_daemon WINESERVER "$server_keeper"
wait_for_daemon WINESERVER "its socket" server_listening "$server_keeper"
# The first Wine program of a server session starts Wine's background services, which live as
# long as the server and keep the output of the program that started them. Started here, they
# hold no test's output open (ctest would wait for it).
timeout --foreground 120 wine wineboot </dev/null >>"$state_dir/WINESERVER.log" 2>&1 || {
  echo "wineboot failed (exit status $?, 124: it did not end within 120 s);" \
    "see $state_dir/WINESERVER.log" >&2
  false
}

mv "$state.partial" "$state"
complete=true
echo "environment: DISPLAY=$DISPLAY WINEPREFIX=$prefix"
