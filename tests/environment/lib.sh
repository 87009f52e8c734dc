# shellcheck shell=bash
# Shared helpers of the environment scripts: polling waits and stopping a recorded process.
# Every wait here has a time-out, so that a broken display or Wine never hangs a test run.
# The scripts bound a command with `timeout --foreground`: without it timeout moves itself and the
# command into a process group of their own, which a signal to the run's group (Ctrl-C) misses.

# wait_until SECONDS COMMAND...: runs COMMAND every 50 ms until it succeeds; fails after SECONDS.
wait_until() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.05
  done
}

# The fields of /proc/PID/stat that follow the command name: the state first, the start time
# (clock ticks since boot) 20th. The start time tells a process apart from a later one that got
# the same pid.
stat_fields() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  read -r -a fields <<<"${stat##*) }"
}

start_time_of() {
  local fields
  stat_fields "$1" || return 1
  echo "${fields[19]}"
}

# running PID START_TIME: the recorded process still exists and is not a zombie. Nothing may reap
# zombies in a container, so a zombie counts as ended.
running() {
  local fields
  stat_fields "$1" || return 1
  [ "${fields[0]}" != Z ] && [ "${fields[19]}" = "$2" ]
}

not_running() { ! running "$@"; }

# stop_process PID START_TIME: TERM, then KILL if it is still there after a grace period
# (an X server can linger after TERM).
stop_process() {
  running "$1" "$2" || return 0
  kill -TERM "$1" 2>/dev/null || true
  wait_until 5 not_running "$1" "$2" && return 0
  kill -KILL "$1" 2>/dev/null || true
  wait_until 5 not_running "$1" "$2"
}
