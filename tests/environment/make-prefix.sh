#!/usr/bin/env bash
# make-prefix.sh PREFIX: makes PREFIX a new Wine prefix, replacing what was there.
# make-prefix.sh --cached NAME: prints the path of the prefix NAME that is kept for this Wine in the
# user's cache, and makes it first if it is missing.
#
# Making a prefix with wineboot takes 10 s; copying one takes 1 s. So the first call makes a
# template once for this Wine (and this script) in the user's cache, and every prefix is a copy of
# it. Wine processes that start in parallel on a prefix still being made fail at random, so each
# prefix is complete (its wineserver has exited) before it gets its name, and two calls for one
# prefix wait for each other.
set -euo pipefail
cache=${XDG_CACHE_HOME:-$HOME/.cache}/quorvane
key=$({ WINEDEBUG=-all wine --version && cat "$0"; } | sha256sum | cut -c1-16)
template=$cache/wine-$key/template

keep=false
if [ "$1" = --cached ]; then
  keep=true
  prefix=$cache/wine-$key/$2
  # A prefix gets its name only once it is complete.
  if [ -d "$prefix" ]; then
    echo "$prefix"
    exit 0
  fi
else
  prefix=$(realpath -m "$1")
fi
mkdir -p "$(dirname "$template")" "$(dirname "$prefix")"

# locked FILE COMMAND...: runs COMMAND while holding a lock on FILE.
locked() {
  local lock=$1
  shift
  (
    exec {fd}>"$lock"
    flock "$fd"
    "$@"
  )
}

make_template() {
  [ -d "$template" ] && return
  local partial=$template.partial
  rm -rf "$partial"
  mkdir -p "$partial"
  # Without the overrides wineboot offers to download the .NET and HTML engines in a dialog. Wine
  # reports harmless gaps of a 64-bit-only installation here; they go to a log.
  local log=$template.log
  if ! env -u DISPLAY WINEPREFIX="$partial" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
    timeout 120 wineboot --init >"$log" 2>&1 ||
    ! WINEPREFIX="$partial" timeout 60 wineserver -w; then
    cat "$log" >&2
    return 1
  fi
  mv "$partial" "$template"
}

copy_template() {
  if $keep && [ -d "$prefix" ]; then return; fi # made while this call waited for the lock
  rm -rf "$prefix" "$prefix.partial"
  cp -a --reflink=auto "$template" "$prefix.partial"
  mv "$prefix.partial" "$prefix"
}

locked "$template.lock" make_template
locked "$prefix.lock" copy_template
if $keep; then echo "$prefix"; fi
