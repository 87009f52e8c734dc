#!/usr/bin/env bash
# run-windows.sh STATE_DIR PROGRAM [ARGS...]: runs a Windows program under Wine in the
# environment start.sh recorded in STATE_DIR, and returns the program's exit code.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/environment/wine.sh
source "$here/wine.sh"
state=$1/environment
shift
if [ ! -e "$state" ]; then
  echo "no test environment in ${state%/*}; start it with start.sh (ctest does it)" >&2
  exit 1
fi
# shellcheck source=/dev/null # written by start.sh as the environment starts
source "$state"
export DISPLAY WINEPREFIX
exec wine "$@"
