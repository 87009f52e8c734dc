#!/usr/bin/env bash
# group.sh COMMAND...: runs COMMAND as a process group of its own and returns its exit status.
#
# Nothing a run starts leaves that group: the builds, ctest, and the test environments' display,
# window manager and Wine servers all stay in it. So this is the one place that stops a run: an
# interrupt, hang-up or termination of this script goes to the whole group, and whatever of the
# group is still there after a grace period is killed. When the command ends by itself, what it
# left behind (a Wine server that lingers after its last program) is stopped the same way.
set -uo pipefail

if [ $# -eq 0 ]; then
  echo "usage: group.sh COMMAND..." >&2
  exit 2
fi

# A job of a shell with job control is a process group of its own. It reads nothing: a group that
# is not the terminal's foreground would be stopped by reading from it.
set -m
"$@" </dev/null &
group=$!
set +m

# Whether a process of the group is left; zombies, which nothing may reap in a container, do not
# count.
group_left() {
  local stat fields
  for stat in /proc/[0-9]*/stat; do
    { read -r -a fields <"$stat"; } 2>/dev/null || continue
    # The fields after the command name, which may hold blanks: the state, the parent, the group.
    [[ ${fields[*]} =~ \)\ ([A-Za-z])\ [0-9]+\ ([0-9]+)\  ]] || continue
    [ "${BASH_REMATCH[2]}" = "$group" ] && [ "${BASH_REMATCH[1]}" != Z ] && return 0
  done
  return 1
}

# stop SIGNAL: sends SIGNAL to the group, then kills what is left of it after 20 s.
stop() {
  kill -"$1" -- "-$group" 2>/dev/null
  local deadline=$((SECONDS + 20))
  while group_left && ((SECONDS < deadline)); do sleep 0.1; done
  kill -KILL -- "-$group" 2>/dev/null
}

# interrupted SIGNAL STATUS: stops the group and exits with STATUS.
# shellcheck disable=SC2317 # called by the traps
interrupted() {
  trap '' INT TERM HUP
  stop "$1"
  wait "$group" 2>/dev/null
  echo "== interrupted: the run is stopped" >&2
  exit "$2"
}
trap 'interrupted INT 130' INT
trap 'interrupted TERM 143' TERM
trap 'interrupted HUP 129' HUP

status=0
wait "$group" || status=$?
trap '' INT TERM HUP
stop TERM
exit "$status"
