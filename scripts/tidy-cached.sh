#!/usr/bin/env bash
# tidy-cached.sh BUILD_DIR SOURCE: analyses SOURCE with clang-tidy as BUILD_DIR compiles it (its
# compile_commands.json), prints what it finds and fails if it finds anything.
#
# What clang-tidy finds depends only on clang-tidy itself, this script, the .clang-tidy files that
# apply to SOURCE, the commands that compile it (clang-tidy analyses it once for each, and a
# command may name a response file) and every file those compiles read, comments included, since
# a NOLINT comment changes the verdict. A clean verdict is kept in the user's cache under a hash of
# all of these, so a source whose analysis would come out the same is not analysed again; findings
# are never kept, and neither is a verdict whose key could not be made.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
source=$2
cache=${XDG_CACHE_HOME:-$HOME/.cache}/quorvane/clang-tidy

# The directory and command of each of SOURCE's entries, a line each.
entries=$(jq -r --arg source "$source" '.[] | select(.file == $source) | .directory, .command' \
  "$build/compile_commands.json")
[ -n "$entries" ] || { echo "$source: not in $build/compile_commands.json" >&2; exit 1; }

# clang-tidy takes the .clang-tidy nearest to the source and, through InheritParentConfig, those
# above it: every one from the source's folder up is named with its text.
clang_tidy_files() {
  local folder
  folder=$(dirname "$source")
  while :; do
    if [ -e "$folder/.clang-tidy" ]; then
      echo "$folder/.clang-tidy"
      cat "$folder/.clang-tidy" || return
    fi
    [ "$folder" = / ] && return
    folder=$(dirname "$folder")
  done
}

# The files one compile reads: its response files, then every file its preprocessing opens, as
# clang, the front end clang-tidy is built on, lists them, each with a hash of its text. clang runs
# in the mode clang-tidy takes from the compiler's name; a name it does not model (one that carries
# a target or a version), a command with no output to replace, or a list that cannot be made fails.
files_read() {
  local directory=$1 command=$2 driver flags
  case ${command%% *} in
    */c++ | c++ | */g++ | g++ | */clang++ | clang++) driver=clang++ ;;
    */cc | cc | */gcc | gcc | */clang | clang) driver=clang ;;
    *) return 1 ;;
  esac
  # shellcheck disable=SC2001 # a pattern that spans words
  flags=$(sed -E 's/ -o [^ ]+ -c / -M /' <<<"${command#* }")
  [[ $flags == *" -M "* ]] || return 1
  (
    set -f
    cd "$directory" || exit
    for word in $flags; do
      [[ $word == @* ]] && { sha256sum "${word#@}" || exit; }
    done
    eval "$driver $flags" 2>/dev/null | sed -e 's/^[^ ]*://' -e 's/\\$//' | tr -s ' ' '\n' |
      sed '/^$/d' | xargs -r -d '\n' sha256sum
  )
}

key_inputs() {
  clang-tidy --version || return
  clang --version || return
  cat "$0" || return
  clang_tidy_files || return
  local directory command
  while read -r directory && read -r command; do
    echo "$directory"
    echo "$command"
    files_read "$directory" "$command" </dev/null || return
  done <<<"$entries"
}

# The checkout's own folder is left out of the key, so that another clone of the same sources
# finds the verdict; the folder as a pattern for sed, its special characters escaped.
# shellcheck disable=SC2001 # escapes a set of characters, which no expansion does
root_pattern=$(sed 's/[][\.*^$|]/\\&/g' <<<"$root")
if key=$(key_inputs | sed "s|$root_pattern/|/|g" | sha256sum | cut -d' ' -f1); then
  [ -e "$cache/$key" ] && exit 0
else
  key=""
  echo "$source: the files its compile reads could not be listed; analysed, no verdict kept" >&2
fi

set +e
clang-tidy --quiet -p "$build" "$source" 2>&1 | grep -v '^[0-9]* warnings\? generated\.$'
status=${PIPESTATUS[0]}
set -e
if [ "$status" -eq 0 ] && [ -n "$key" ]; then
  mkdir -p "$cache"
  touch "$cache/$key"
fi
exit "$status"
