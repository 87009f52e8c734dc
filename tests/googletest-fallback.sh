#!/usr/bin/env bash
# googletest-fallback.sh SOURCE_DIR: configures the project with tests, as on a machine without
# GoogleTest (a clean Windows machine): with the installed package ignored and no source folder,
# the build takes GoogleTest's pinned release through FetchContent, and builds it. Nothing may be
# downloaded here, so FETCHCONTENT_SOURCE_DIR_GOOGLETEST hands it a copy of the installed sources
# instead. The compile commands and the compiler's dependency files (every file each object read)
# must show every GoogleTest source and header taken from that copy, none from the installed
# GoogleTest. Nothing here needs privileges, so it runs in a container too.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/fail.sh
source "$here/fail.sh"

source_dir=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
work=$(realpath "$work")
copy=$work/googletest-copy
# The files themselves: a link to an installed file would read the installed file.
cp -rL /usr/src/googletest "$copy"

build=$work/build
# Compiled through the compiler cache, with the work folder's paths rewritten, so that a later run
# takes GoogleTest's objects from it. The Makefile generator leaves the dependency files in place
# (Ninja moves them into its own log).
export CCACHE_BASEDIR=$work
cmake -S "$source_dir" -B "$build" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
  -DQUORVANE_GOOGLETEST_SOURCE_DIR= -DFETCHCONTENT_SOURCE_DIR_GOOGLETEST="$copy" \
  -DFETCHCONTENT_FULLY_DISCONNECTED=ON >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log"; fail "configuring failed"; }
cmake --build "$build" --target gtest_main -j2 >"$work/build.log" 2>&1 ||
  { cat "$work/build.log"; fail "GoogleTest did not build"; }

mapfile -t depfiles < <(find "$build" -name gtest-all.cc.o.d -o -name gtest_main.cc.o.d)
[ ${#depfiles[@]} -eq 2 ] ||
  fail "expected the dependency files of gtest-all.cc and gtest_main.cc, found: ${depfiles[*]}"

# Every source the build compiles and every file GoogleTest's objects read, as real paths. The
# compiler cache writes the dependency files' paths relative to the folder the compiler ran in,
# the object's target folder.
files_read() {
  jq -r '.[].file' "$build/compile_commands.json"
  local depfile
  for depfile in "${depfiles[@]}"; do
    (cd "${depfile%%/CMakeFiles/*}" &&
      sed -e 's/\\$//' -e 's/^[^ ]*: //' "$depfile" | xargs realpath -m --)
  done
}
mapfile -t googletest_files < <(files_read | grep -E '/(gtest|googletest)/|/gtest[-_][^/]*$' |
  sort -u)
outside=$(printf '%s\n' "${googletest_files[@]}" | grep -v "^$copy/" || true)
[ -z "$outside" ] ||
  fail "GoogleTest files that did not come from the copy handed to FetchContent:"$'\n'"$outside"
printf '%s\n' "${googletest_files[@]}" | grep -qx "$copy/googletest/include/gtest/gtest.h" ||
  fail "the dependency files name no GoogleTest header read from the copy"
echo "GoogleTest: the pinned release's place taken by a local copy, configured and built;" \
  "its ${#googletest_files[@]} sources and headers all read from the copy"
