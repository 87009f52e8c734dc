#!/usr/bin/env bash
# Builds the program twice from the same sources with one SOURCE_DATE_EPOCH, in two fresh build
# folders, and checks that the executables are the same byte for byte and carry that moment as
# their LastCompiledTime. The first build compiles everything with the compiler cache off; the
# second takes what it can from the cache, and must take something (ccache's statistics of that
# build alone, in a log of its own, say so), so the two also prove that the cache gives the bytes
# the compiler would. Then rebuilds the first with a later epoch, without configuring again, to
# prove the time is stamped at build time and not at configure time.
#
# usage: reproducible-build.sh SOURCE_DIR CONFIGURE_PRESET
set -euo pipefail
# shellcheck source=SCRIPTDIR/fail.sh
source "$(dirname "$0")/fail.sh"

source_dir="$1"
preset="$2"
# Beside the preset's own build folder (build/<preset>), so that, with the checkout's paths
# rewritten by the preset's compiler launcher (cmake/compiler-cache.sh) as in every build of it,
# the second build finds the objects the preset's build left in the cache.
work="$source_dir/build/reproducible-$preset"
stats=$work-second.ccache-stats
trap 'rm -rf "$work-first" "$work-second" "$stats"' EXIT

build() {  # build folder
  rm -rf "$1"
  cmake -S "$source_dir" --preset "$preset" -B "$1" >/dev/null
  cmake --build "$1" --target Quorvane -j2 >/dev/null
}

carries_time() {  # executable, "YYYY-MM-DD HH:MM:SS"; version strings are UTF-16LE
  local pattern
  pattern="$(printf '%s' "$2" | iconv -t UTF-16LE | od -An -tx1 | tr -d ' \n')"
  od -An -tx1 -v "$1" | tr -d ' \n' | grep -q "$pattern"
}

export SOURCE_DATE_EPOCH=1604492369  # 2020-11-04 12:19:29 UTC
CCACHE_DISABLE=1 build "$work-first"
: >"$stats"
CCACHE_STATSLOG="$stats" build "$work-second"
# The log names each compilation (a "# source" line) and its outcome.
compilations=$(grep -c '^# ' "$stats") || true
hits=$(grep -c -x -e direct_cache_hit -e preprocessed_cache_hit "$stats") || true
[ "$hits" -gt 0 ] ||
  fail "the compiler cache gave the second build nothing ($compilations compilations, no hit)"
cmp "$work-first/Quorvane.exe" "$work-second/Quorvane.exe" ||
  fail "two builds with one SOURCE_DATE_EPOCH differ (the second one with the compiler cache)"
carries_time "$work-first/Quorvane.exe" "2020-11-04 12:19:29" ||
  fail "LastCompiledTime does not name SOURCE_DATE_EPOCH (as UTC)"

export SOURCE_DATE_EPOCH=1604492400  # one build later: 2020-11-04 12:20:00 UTC
CCACHE_DISABLE=1 cmake --build "$work-first" --target Quorvane -j2 >/dev/null
carries_time "$work-first/Quorvane.exe" "2020-11-04 12:20:00" ||
  fail "a rebuild without configuring kept the old LastCompiledTime"

echo "reproducible: identical executables, with and without the compiler cache (which gave" \
  "$hits of $compilations objects), stamped at build time"
