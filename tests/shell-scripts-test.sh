#!/usr/bin/env bash
# shell-scripts-test.sh: the files that lint hands to shellcheck (scripts/shell-scripts.sh), chosen
# in a scratch repository that holds each kind of file once.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/fail.sh
source "$here/fail.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
git init -q

# add FILE FIRST_LINE: a tracked file that starts with FIRST_LINE.
add() {
  mkdir -p "$(dirname "$1")"
  printf '%s\necho\n' "$2" >"$1"
  git add "$1"
}
add .ci/run '#!/usr/bin/env bash'           # no suffix, in a folder whose name has a dot
add scripts/build.sh '# shellcheck shell=bash' # by its suffix alone
add tools/v1.2/prepare '#!/bin/sh'
add tools/v1.2/notes.txt '#!/bin/sh'        # a suffix that is not .sh
add tools/report '#!/usr/bin/env python3'   # no suffix, another language
add Makefile 'all:'
printf '#!/bin/sh\n' >untracked.sh

expected=$'.ci/run\nscripts/build.sh\ntools/v1.2/prepare'
chosen=$("$here/../scripts/shell-scripts.sh" | LC_ALL=C sort)
[ "$chosen" = "$expected" ] || fail "chose:"$'\n'"$chosen"$'\n'"instead of:"$'\n'"$expected"
echo "shell scripts: chosen by the file's own name and first line"
