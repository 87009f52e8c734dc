#!/usr/bin/env bash
# stop.sh STATE_DIR: ends exactly what start.sh recorded in STATE_DIR, in its whole record or in
# the partial one of a start that was cut short: the Wine processes of its prefix, then its
# wineserver, window manager and X server, by process id. Then it checks that nothing the prefix
# ran changed the files it shares with the template (make-prefix.sh).
# Waits: 15 s for the prefix's Wine processes, 10 s for each of four processes: 55 s in all.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/environment/lib.sh
source "$here/lib.sh"
# shellcheck source=tests/environment/wine.sh
source "$here/wine.sh"

status=0

# stop_recorded RECORD: runs in a subshell of its own, so that one record's names do not leak
# into the next.
stop_recorded() (
  # shellcheck source=/dev/null # written by start.sh as the environment starts
  source "$1"
  if [ -n "${WINEPREFIX:-}" ]; then
    # Ends every Wine process of this prefix, including programs a failed test left behind.
    WINEPREFIX=$WINEPREFIX timeout --foreground 15 wineserver -k 2>/dev/null || true
  fi
  local failed=0 server
  # The recorded wineserver is the keeper of the server (wine.sh), which ignores TERM.
  if [ -n "${WINESERVER_PID:-}" ] && running "$WINESERVER_PID" "$WINESERVER_START"; then
    server=$(server_of "$WINESERVER_PID")
    [ -z "$server" ] || stop_process "$server" "$(start_time_of "$server")" || true
  fi
  for name in WINESERVER ICEWM XVFB; do
    pid_var=${name}_PID start_var=${name}_START
    [ -n "${!pid_var:-}" ] || continue
    stop_process "${!pid_var}" "${!start_var}" || {
      echo "$name (pid ${!pid_var}) did not end" >&2
      failed=1
    }
  done
  [ -z "${WINEPREFIX:-}" ] || "$here/make-prefix.sh" --check "$WINEPREFIX" || failed=1
  return $failed
)

for record in "$1/environment" "$1/environment.partial"; do
  [ -e "$record" ] || continue
  stop_recorded "$record" || status=1
  rm -f "$record"
done
exit $status
