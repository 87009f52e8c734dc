#!/usr/bin/env bash
# windows-checkout.sh SOURCE_DIR: a clone of the repository's commit made as Git on Windows makes
# it by default (core.autocrlf=true) holds the same bytes as any other clone, file for file: the
# scripts still run, and the sources the executable is built from (the manifest, the forms) are the
# same, so a Windows checkout builds the same program.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/fail.sh
source "$here/fail.sh"

if ! git -C "$1" rev-parse --git-dir >/dev/null 2>&1; then
  echo "skipped: $1 is not a Git checkout"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
git -c core.autocrlf=false clone -q "$1" "$work/ordinary"
git -c core.autocrlf=true clone -q "$1" "$work/windows"
diff -r -q --exclude=.git "$work/ordinary" "$work/windows" ||
  fail "a checkout with core.autocrlf=true differs from an ordinary one"
echo "windows checkout: $(git -C "$work/windows" ls-files | wc -l) files, each the same bytes"
