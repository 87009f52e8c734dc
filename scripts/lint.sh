#!/usr/bin/env bash
# lint.sh BUILD_DIR...: checks the repository's tracked sources. Every C and C++ file against the
# format in .clang-format; the C and C++ sources each build compiles, read from its
# compile_commands.json, against the checks in .clang-tidy (scripts/tidy-cached.sh, which skips a
# source whose analysis was clean before); every shell script with shellcheck; the GitHub Actions
# workflows with actionlint.
# Runs every check, prints what each finds, and fails if any finds something.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=2
status=0

mapfile -t c_sources < <(git ls-files -- '*.c' '*.cpp' '*.h')
echo "clang-format: ${#c_sources[@]} files"
clang-format --dry-run -Werror "${c_sources[@]}" || status=1

# Each source is analysed once, in the first build that compiles it: the portable sources, which
# every build compiles, are analysed as the Windows program sees them when that build comes first.
# Sources outside the repository (GoogleTest's) are left to their authors.
analysed_before=()
for build in "$@"; do
  database=$build/compile_commands.json
  if [ ! -e "$database" ]; then
    echo "no $database: configure that build first" >&2
    exit 1
  fi
  mapfile -t analysed < <(sed -n 's/^  "file": "\(.*\)",\?$/\1/p' "$database" | sort -u |
    grep -E "^$root/.*\.(c|cpp)\$" | grep -v "^$root/build/" |
    grep -vxF -f <(printf '%s\n' "${analysed_before[@]}" "/"))
  analysed_before+=("${analysed[@]}")
  echo "clang-tidy: ${#analysed[@]} files of $build"
  [ ${#analysed[@]} -eq 0 ] && continue
  printf '%s\0' "${analysed[@]}" | xargs -0 -n 1 -P "$jobs" scripts/tidy-cached.sh "$build" ||
    status=1
done

# Shell scripts are found by their file name or first line: .ci/run has no suffix.
mapfile -t scripts < <(scripts/shell-scripts.sh)
echo "shellcheck: ${#scripts[@]} files"
shellcheck -x "${scripts[@]}" || status=1

scripts/lint-workflows.sh || status=1

[ $status -eq 0 ] && echo "lint: clean"
exit $status
