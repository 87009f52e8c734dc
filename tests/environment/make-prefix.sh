#!/usr/bin/env bash
# make-prefix.sh PREFIX: makes PREFIX a new Wine prefix, replacing what was there.
# make-prefix.sh --kept PREFIX: the same, unless PREFIX is a copy of this Wine's template already.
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
if [ "$1" = --kept ]; then
  keep=true
  shift
fi
prefix=$(realpath -m "$1")
# A copy names the template it came from, so that a kept prefix is made again after Wine or this
# script changed.
stamp=.quorvane-template
current() { [ "$(cat "$prefix/$stamp" 2>/dev/null)" = "$key" ]; }
# A prefix gets its name only once it is complete.
if $keep && current; then exit 0; fi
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

# unused_then FOLDER COMMAND...: runs COMMAND if no run makes or copies a template in FOLDER (it
# would hold a lock) and no wineserver serves a prefix there (it keeps its prefix's folder open),
# holding the locks meanwhile.
unused_then() {
  local folder=$1 lock fd
  shift
  (
    for lock in "$folder"/*.lock; do
      [ -e "$lock" ] || continue
      exec {fd}>>"$lock"
      flock -n "$fd" || exit 0
    done
    [ -z "$(find /proc/[0-9]*/fd -lname "$folder/*" ! -lname '*.lock' -print -quit 2>/dev/null)" ] ||
      exit 0
    "$@"
  )
}

# The templates of other versions of Wine or of this script, and the prefixes beside them, are
# removed once a new template replaces them, unless something is using them right now.
remove_old_templates() {
  local folder
  for folder in "$cache"/wine-*; do
    [ "$folder" = "$cache/wine-$key" ] || unused_then "$folder" rm -rf "$folder"
  done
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
    echo "making the Wine prefix template $template failed; its log: $log" >&2
    return 1
  fi
  mv "$partial" "$template"
  remove_old_templates
}

# The template is locked while it is copied, so that a newer version of this script does not
# remove it meanwhile.
copy_template() {
  if $keep && current; then return; fi # made while this call waited for the lock
  make_template
  rm -rf "$prefix" "$prefix.partial"
  cp -a --reflink=auto "$template" "$prefix.partial"
  echo "$key" >"$prefix.partial/$stamp"
  mv "$prefix.partial" "$prefix"
}

locked "$prefix.lock" locked "$template.lock" copy_template
