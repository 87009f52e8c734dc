#!/usr/bin/env bash
# stop.sh STATE_DIR: ends exactly what start.sh recorded in STATE_DIR: the Wine processes of its
# prefix, then its wineserver, window manager and X server, by process id.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/environment/lib.sh
source "$here/lib.sh"

state=$1/environment
# A start that was cut short left what it had started in its partial record.
[ -e "$state" ] || state=$state.partial
[ -e "$state" ] || exit 0
# shellcheck source=/dev/null # written by start.sh as the environment starts
source "$state"

status=0
if [ -n "${WINEPREFIX:-}" ]; then
  # Ends every Wine process of this prefix, including programs a failed test left behind.
  WINEPREFIX=$WINEPREFIX timeout 15 wineserver -k 2>/dev/null || true
fi
for name in WINESERVER ICEWM XVFB; do
  pid_var=${name}_PID start_var=${name}_START
  [ -n "${!pid_var:-}" ] || continue
  stop_process "${!pid_var}" "${!start_var}" || {
    echo "$name (pid ${!pid_var}) did not end" >&2
    status=1
  }
done
rm -f "$state"
exit $status
