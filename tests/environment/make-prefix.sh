#!/usr/bin/env bash
# make-prefix.sh PREFIX: makes the private Wine prefix once. Later calls return at once.
# Wine processes that start in parallel on a prefix still being made fail at random, so the
# prefix is complete (wineserver has exited) before this returns.
set -euo pipefail
prefix=$1
marker=$prefix/.complete
[ -e "$marker" ] && exit 0

# A prefix without the marker was interrupted while being made; Wine would not repair it.
rm -rf "$prefix"
mkdir -p "$prefix"
export WINEPREFIX=$prefix WINEDEBUG=-all
# Without the overrides wineboot offers to download the .NET and HTML engines in a dialog.
# Wine reports harmless gaps of a 64-bit-only installation here; they go to a log.
log=$prefix/made.log
if ! WINEDLLOVERRIDES="mscoree,mshtml=" timeout 120 wineboot --init >"$log" 2>&1 ||
  ! timeout 60 wineserver -w; then
  cat "$log" >&2
  exit 1
fi
touch "$marker"
