#!/usr/bin/env bash
# run.sh BUILD_DIR: runs the start-up benchmark of a Windows build under Wine, in a virtual
# display and Wine prefix of its own, so that it never shares a wineserver with a test run.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
environment=$here/../tests/environment
# shellcheck source=tests/environment/wine.sh
source "$environment/wine.sh"
build=$(realpath "$1")
state=$build/bench/environment-state

"$environment/start.sh" "$state" "$build/bench/wine-prefix" >/dev/null
trap '"$environment/stop.sh" "$state"' EXIT

# Every measured process warns on the shared console that the display has no shared-memory
# extension, which the environment turns off on purpose.
"$environment/run-windows.sh" "$state" "$build/bench/startup_bench.exe" \
  "$(windows_path "$build/bench/handwritten_program.exe")" \
  "$(windows_path "$build/bench/bare_window.exe")" \
  "$(windows_path "$build/Quorvane.exe")" \
  "$(windows_path "$build/bench/quorvane_without_icon.exe")" \
  2> >(grep -v 'extension "MIT-SHM" missing' >&2)
