#!/usr/bin/env bash
# run.sh PROGRAM: runs the built program under Wine, in a private prefix in build/run, and returns
# the program's exit code.
# With a DISPLAY it runs there until the user closes it. Without one it runs on a virtual display
# under a window manager, saves a screenshot of the screen to build/screenshot.png once the screen
# has stopped changing, closes the window as a user would (Alt+F4, which the window manager turns
# into a close request) and stops everything it started. A screen that never settles fails the
# run, with no screenshot saved: `make screenshot` copies it into the documentation.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
environment=$root/tests/environment
# shellcheck source=tests/environment/lib.sh
source "$environment/lib.sh"
# shellcheck source=tests/environment/wine.sh
source "$environment/wine.sh"
# shellcheck source=tests/environment/main-window.sh
source "$environment/main-window.sh"

if [ $# -ne 1 ]; then
  echo "usage: run.sh PROGRAM" >&2
  exit 2
fi
program=$(realpath "$1")
run_dir=$root/build/run
prefix=$run_dir/wine-prefix
screenshot=$root/build/screenshot.png

if [ -n "${DISPLAY:-}" ]; then
  "$environment/make-prefix.sh" "$prefix"
  status=0
  WINEPREFIX=$prefix wine "$program" || status=$?
  echo "Exit code: $status"
  exit "$status"
fi

"$environment/start.sh" "$run_dir/state" "$prefix" >/dev/null
trap '"$environment/stop.sh" "$run_dir/state"' EXIT
# shellcheck source=/dev/null # written by start.sh as the environment starts
source "$run_dir/state/environment"
export DISPLAY WINEPREFIX

wine "$program" &
program_pid=$!
program_start=$(start_time_of "$program_pid")
show_main_window

# The screen is taken once two shots in a row agree, so that the window has finished painting.
shot() { import -window root -strip -define png:exclude-chunks=date,time "png:$1"; }
# shellcheck disable=SC2317 # called through wait_until
screen_settled() {
  shot "$screenshot.next"
  cmp -s "$screenshot.partial" "$screenshot.next" && return 0
  mv "$screenshot.next" "$screenshot.partial"
  return 1
}
rm -f "$screenshot"
shot "$screenshot.partial"
if ! wait_until 15 screen_settled; then
  rm -f "$screenshot.partial" "$screenshot.next"
  echo "The screen kept changing for 15 s; no screenshot was saved." >&2
  exit 1
fi
mv "$screenshot.partial" "$screenshot"
rm "$screenshot.next"

close_main_window "$program_pid" "$program_start"
status=0
wait "$program_pid" || status=$?
echo "Exit code: $status"
echo "Screenshot: $screenshot"
exit "$status"
