#!/usr/bin/env bash
# run.sh [PROGRAM]: runs the built program (or PROGRAM) under Wine, in a private prefix inside the build folder.
# With a DISPLAY it runs there until the user closes it. Without one it runs on a virtual display
# under a window manager, saves a screenshot of the screen to build/screenshot.png, closes the
# window as a user would (Alt+F4, which the window manager turns into a close request) and stops
# everything it started. Either way it returns the program's exit code.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
environment=$root/tests/environment
# shellcheck source=tests/environment/lib.sh
source "$environment/lib.sh"

program=$(realpath "${1:-$root/build/mingw-wine/Quorvane.exe}")
run_dir=$root/build/run
prefix=$run_dir/wine-prefix
screenshot=$root/build/screenshot.png
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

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

window=
# The main window counts as shown once the window manager has framed it and lists it.
# shellcheck disable=SC2317 # called through wait_until
main_window_managed() {
  window=$(xdotool search --onlyvisible --name '^Form6$' 2>/dev/null | head -n1)
  [ -n "$window" ] && xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -qi "$(printf '0x%x' "$window")"
}
if ! wait_until 30 main_window_managed; then
  echo "The main window did not appear." >&2
  exit 1
fi
# As a user's click would, so that the shot shows it active and Alt+F4 goes to it.
timeout 10 xdotool windowactivate --sync "$window" 2>/dev/null || true

# The screen is taken once two shots in a row agree, so that the window has finished painting.
shot() { import -window root -strip -define png:exclude-chunks=date,time "png:$1"; }
shot "$screenshot"
# shellcheck disable=SC2317 # called through wait_until
screen_settled() {
  shot "$screenshot.next"
  cmp -s "$screenshot" "$screenshot.next" && rm "$screenshot.next" && return 0
  mv "$screenshot.next" "$screenshot"
  return 1
}
wait_until 15 screen_settled || echo "The screen kept changing; the screenshot is the last one." >&2

xdotool key --clearmodifiers alt+F4
if ! wait_until 30 not_running "$program_pid" "$program_start"; then
  echo "The program did not end after its window was closed." >&2
  exit 1
fi
status=0
wait "$program_pid" || status=$?
echo "Exit code: $status"
echo "Screenshot: $screenshot"
exit "$status"
