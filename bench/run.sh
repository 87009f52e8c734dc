#!/usr/bin/env bash
# run.sh WORK BENCH HANDWRITTEN BARE PROGRAM PROGRAM_WITHOUT_ICON: runs the start-up benchmark BENCH
# under Wine on the programs it compares (the build's target bench names them), in a virtual
# display and Wine prefix of its own in WORK, so that it never shares a wineserver with a test run.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
environment=$here/../tests/environment
# shellcheck source=tests/environment/wine.sh
source "$environment/wine.sh"
work=$(realpath -m "$1")
bench=$2
shift 2
state=$work/environment-state

"$environment/start.sh" "$state" "$work/wine-prefix" >/dev/null
trap '"$environment/stop.sh" "$state"' EXIT

programs=()
for program in "$@"; do programs+=("$(windows_path "$program")"); done
# Every measured process warns on the shared console that the display has no shared-memory
# extension, which the environment turns off on purpose.
"$environment/run-windows.sh" "$state" "$bench" "${programs[@]}" \
  2> >(grep -v 'extension "MIT-SHM" missing' >&2)
