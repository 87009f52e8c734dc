#!/usr/bin/env bash
# tidy-cached.sh BUILD_DIR SOURCE: analyses SOURCE with clang-tidy as BUILD_DIR compiles it (its
# compile_commands.json), prints what it finds and fails if it finds anything.
#
# What clang-tidy finds depends only on clang-tidy itself, the checks in .clang-tidy, the command
# that compiles the source and the text the preprocessor makes of the source and every header it
# includes. A clean verdict is kept in the user's cache under a hash of all of these, so a source
# whose analysis would come out the same is not analysed again; findings are never kept.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
source=$2
cache=${XDG_CACHE_HOME:-$HOME/.cache}/quorvane/clang-tidy

# The directory and command of SOURCE's entry; CMake writes each on a line of its own, before the
# entry's "file".
entry=$(awk -v source="$source" '
  function value(line) {
    sub(/^ *"[a-z]+": "/, "", line)
    sub(/",?$/, "", line)
    result = ""
    for (i = 1; i <= length(line); i++) {
      c = substr(line, i, 1)
      if (c == "\\") c = substr(line, ++i, 1)
      result = result c
    }
    return result
  }
  /^  "directory": / { directory = value($0) }
  /^  "command": / { command = value($0) }
  /^  "file": / && value($0) == source { print directory; print command; exit }
' "$build/compile_commands.json")
directory=$(sed -n 1p <<<"$entry")
command=$(sed -n 2p <<<"$entry")
[ -n "$command" ] || { echo "$source: not in $build/compile_commands.json" >&2; exit 1; }

# The command with its output replaced by the preprocessor's, which goes to standard output.
# shellcheck disable=SC2001 # a pattern that spans words
preprocess=$(sed -E 's/ -o [^ ]+ -c / -E /' <<<"$command")
# The checkout's own folder is left out of the key, so that another clone of the same sources
# finds the verdict; the folder as a pattern for sed, its special characters escaped.
# shellcheck disable=SC2001 # escapes a set of characters, which no expansion does
root_pattern=$(sed 's/[][\.*^$|]/\\&/g' <<<"$root")
key=$({
  clang-tidy --version
  cat "$root/.clang-tidy"
  echo "$command"
  # A source that does not preprocess is analysed, and clang-tidy says what is wrong with it.
  (cd "$directory" && eval "$preprocess") 2>/dev/null || true
} | sed "s|$root_pattern/|/|g" | sha256sum | cut -d' ' -f1)
[ -e "$cache/$key" ] && exit 0

set +e
clang-tidy --quiet -p "$build" "$source" 2>&1 | grep -v '^[0-9]* warnings\? generated\.$'
status=${PIPESTATUS[0]}
set -e
if [ "$status" -eq 0 ]; then
  mkdir -p "$cache"
  touch "$cache/$key"
fi
exit "$status"
