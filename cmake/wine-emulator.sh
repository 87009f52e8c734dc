#!/usr/bin/env bash
# wine-emulator.sh PROGRAM [ARGUMENTS...]: runs a Windows console program under Wine and returns
# its exit code. A cross build runs the programs it makes through it (CMAKE_CROSSCOMPILING_EMULATOR):
# the form compiler while it builds, the unit tests when ctest runs them. They need no display, and
# share one Wine prefix kept in the user's cache, made the first time it is needed.
set -euo pipefail
environment=$(cd "$(dirname "$0")/../tests/environment" && pwd)
prefix=$("$environment/make-prefix.sh" --cached tools)
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY
exec wine "$@"
