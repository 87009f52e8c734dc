#!/usr/bin/env bash
# lint.sh BUILD_DIR...: checks the repository's tracked sources. Every C and C++ file against the
# format in .clang-format; the C and C++ sources each build compiles, read from its
# compile_commands.json, against the checks in .clang-tidy (scripts/tidy-cached.sh, which skips a
# source whose analysis was clean before); every shell script with shellcheck; the GitHub Actions
# workflows with actionlint (scripts/lint-workflows.sh).
# Runs every check, prints what each finds, and fails if any finds something or cannot run: a
# check over no files has not run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
if [ $# -eq 0 ]; then
  echo "usage: lint.sh BUILD_DIR..." >&2
  exit 2
fi
jobs=2
status=0

missing=()
for tool in git jq clang-format clang-tidy clang shellcheck; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "lint: missing ${missing[*]}; scripts/install-packages.sh installs them" >&2
  exit 1
fi

# listing COMMAND...: the files COMMAND lists, a line each; fails, saying so, if the command fails
# or lists none.
listing() {
  local output
  if ! output=$("$@") || [ -z "$output" ]; then
    echo "lint: $* lists no files" >&2
    return 1
  fi
  echo "$output"
}

if list=$(listing git ls-files -- '*.c' '*.cpp' '*.h'); then
  mapfile -t c_sources <<<"$list"
  echo "clang-format: ${#c_sources[@]} files"
  clang-format --dry-run -Werror "${c_sources[@]}" || status=1
else
  status=1
fi

# database_sources DATABASE: the repository's C and C++ sources that DATABASE compiles. Sources
# outside the repository (GoogleTest's) are left to their authors.
# shellcheck disable=SC2317 # called through listing
database_sources() {
  jq -r '.[].file' "$1" | sort -u | grep -E "^$root/.*\.(c|cpp)\$" |
    grep -v "^$root/build/"
}

# Each source is analysed in every build that compiles it, since a build sees the branches of its
# own platform and configuration; the cache makes an analysis that would repeat an earlier one
# cheap.
for build in "$@"; do
  database=$build/compile_commands.json
  if [ ! -e "$database" ]; then
    echo "lint: no $database: configure that build first" >&2
    status=1
    continue
  fi
  list=$(listing database_sources "$database") || { status=1; continue; }
  mapfile -t analysed <<<"$list"
  echo "clang-tidy: ${#analysed[@]} files of $build"
  printf '%s\0' "${analysed[@]}" | xargs -0 -n 1 -P "$jobs" scripts/tidy-cached.sh "$build" ||
    status=1
done

# Shell scripts are found by their file name or first line: .ci/run has no suffix.
if list=$(listing scripts/shell-scripts.sh); then
  mapfile -t scripts <<<"$list"
  echo "shellcheck: ${#scripts[@]} files"
  shellcheck -x "${scripts[@]}" || status=1
else
  status=1
fi

scripts/lint-workflows.sh || status=1

[ $status -eq 0 ] && echo "lint: clean"
exit $status
