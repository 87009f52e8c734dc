#!/usr/bin/env bash
# make-prefix.sh PREFIX: makes PREFIX a new Wine prefix, replacing what was there.
# make-prefix.sh --kept PREFIX: the same, unless PREFIX was made from this Wine's template already.
# make-prefix.sh --check PREFIX: fails, naming them, when files PREFIX shares with its template
# have changed.
#
# Making a prefix with wineboot takes 10 s. So the first call makes a template once for this Wine
# (and this script) in the user's cache, and every prefix is made from it. Wine processes that
# start in parallel on a prefix still being made fail at random, so each prefix is complete (its
# wineserver has exited) before it gets its name.
#
# A prefix is 700 MB, nearly all of it Wine's own modules (.dll, .exe, .sys...), which wineboot puts
# into the prefix once and no program writes afterwards. A prefix hard-links them from the
# template, so that they are stored once for every prefix; a reflink would be a copy on most file
# systems here. Every other file is a copy of the prefix's own: Wine writes its registry, .ini and
# .inf files in place. A write to a shared module would reach the template and every other prefix,
# so the template keeps a listing of its modules, made with it, and --check (stop.sh runs it when
# an environment ends) compares them with it.
#
# Waits: 300 s for the template's lock, whose holder makes the template or a prefix from it; 240 s
# to make the template (60 s for its server to start, 120 s for wineboot, 60 s for the server to
# end): 540 s in all.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/environment/wine.sh
source "$here/wine.sh"
# shellcheck source=tests/environment/lib.sh
source "$here/lib.sh"

mode=new
case $1 in
  --kept | --check)
    mode=${1#--}
    shift
    ;;
esac
prefix=$(realpath -m "$1")

cache=${XDG_CACHE_HOME:-$HOME/.cache}/quorvane
# One template; it is made anew when Wine or this script changed.
template=$cache/wine-template
stamp="$(wine --version) $(sha256sum <"$0" | cut -d" " -f1)"
# A prefix names the template it was made from.
prefix_stamp=.quorvane-template

# The files a prefix shares with the template: Wine's modules and its other read-only data.
shared=(\( -name '*.dll' -o -name '*.exe' -o -name '*.sys' -o -name '*.drv' -o -name '*.ocx'
  -o -name '*.acm' -o -name '*.cpl' -o -name '*.tlb' -o -name '*.nls' -o -name '*.ds'
  -o -name '*.msstyles' \))

# list_shared FOLDER: every shared file of FOLDER with its inode, size and change of contents. Not
# the time of its last status change: linking a file into a new prefix changes it.
list_shared() {
  (cd "$1" && find . -type f "${shared[@]}" -printf '%i %s %T@ %p\n' | LC_ALL=C sort -k4)
}

current() { [ "$(cat "$1" 2>/dev/null)" = "$stamp" ]; }

if [ "$mode" = check ]; then
  # A prefix made from an older template shares nothing with the current one.
  current "$prefix/$prefix_stamp" && current "$template/stamp" || exit 0
  changes=$(list_shared "$template/prefix" | { diff "$template/shared-files" - || true; } |
    sed -n 's/^[<>] //p' | cut -d' ' -f4- | sort -u)
  [ -z "$changes" ] && exit 0
  echo "FAIL: files the Wine prefixes share with the template $template changed:" >&2
  echo "$changes" >&2
  exit 1
fi

if [ "$mode" = kept ] && current "$prefix/$prefix_stamp"; then exit 0; fi

make_template() {
  current "$template/stamp" && return
  local partial=$template.partial
  rm -rf "$partial"
  mkdir -p "$partial/prefix"
  # Wine reports harmless gaps of a 64-bit-only installation here; they go to a log.
  local log=$partial/wineboot.log
  if ! (
    export WINEPREFIX=$partial/prefix
    unset DISPLAY
    # A server started here stays in the caller's process group; one wineboot started would not.
    serve_prefix "$log"
    wait_until 60 server_listening "$server_keeper" &&
      timeout --foreground 120 wineboot --init >>"$log" 2>&1 {lock}>&- &&
      timeout --foreground 60 wineserver -w
  ); then
    cat "$log" >&2
    echo "making the Wine prefix template $template failed; its log: $log" >&2
    return 1
  fi
  list_shared "$partial/prefix" >"$partial/shared-files"
  echo "$stamp" >"$partial/stamp"
  # Prefixes made from the old template keep its files through their own links.
  rm -rf "$template"
  mv "$partial" "$template"
}

# Every file of the template is linked, then every file that is not shared is made a copy.
make_prefix() {
  if [ "$mode" = kept ] && current "$prefix/$prefix_stamp"; then return; fi # made meanwhile
  make_template
  rm -rf "$prefix" "$prefix.partial"
  cp -a -l "$template/prefix" "$prefix.partial"
  find "$prefix.partial" -type f ! "${shared[@]}" -exec sh -c \
    'for file; do cp -p "$file" "$file.copy" && mv "$file.copy" "$file"; done' - {} +
  echo "$stamp" >"$prefix.partial/$prefix_stamp"
  mv "$prefix.partial" "$prefix"
}

# The template's lock is held while a prefix is made from it, so that a newer version of this
# script does not replace it meanwhile, and two calls for one prefix wait for each other.
mkdir -p "$cache" "$(dirname "$prefix")"
exec {lock}>"$template.lock"
if ! flock -w 300 "$lock"; then
  echo "make-prefix: $template.lock stayed locked for 300 s" >&2
  exit 1
fi
make_prefix
