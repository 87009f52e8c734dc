#!/usr/bin/env bash
# googletest-fallback.sh SOURCE_DIR: configures the project with tests, as on a machine without
# GoogleTest (a clean Windows machine): with no installed package and no source folder, the build
# takes GoogleTest's pinned release through FetchContent, and builds it. Nothing may be downloaded
# here, so FETCHCONTENT_SOURCE_DIR_GOOGLETEST hands it a copy of the installed sources instead;
# the installed GoogleTest is hidden by empty folders mounted over it, in a mount namespace of the
# check's own. Where no such namespace can be made, the check is skipped (exit code 77).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/fail.sh
source "$here/fail.sh"

source_dir=$(realpath "$1")
installed=(/usr/src/googletest /usr/include/gtest /usr/lib/x86_64-linux-gnu/cmake/GTest)

if [ "${2:-}" != --hidden ]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  cp -r /usr/src/googletest "$work/googletest-copy"
  namespace=(unshare --mount)
  [ "$(id -u)" -eq 0 ] || namespace=(unshare --map-root-user --mount)
  if ! "${namespace[@]}" true 2>/dev/null; then
    echo "skipped: no mount namespace can be made here"
    exit 77
  fi
  status=0
  "${namespace[@]}" "$0" "$source_dir" --hidden "$work" || status=$?
  exit $status
fi
work=$3

mkdir "$work/empty"
for folder in "${installed[@]}"; do
  [ -d "$folder" ] && mount --bind "$work/empty" "$folder"
done
[ -e /usr/src/googletest/CMakeLists.txt ] && fail "the installed GoogleTest is still visible"

build=$work/build
# Compiled through the compiler cache, with the work folder's paths rewritten, so that a later run
# takes GoogleTest's objects from it.
export CCACHE_BASEDIR=$work
cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
  -DFETCHCONTENT_SOURCE_DIR_GOOGLETEST="$work/googletest-copy" -DFETCHCONTENT_FULLY_DISCONNECTED=ON \
  >"$work/configure.log" 2>&1 || { cat "$work/configure.log"; fail "configuring failed"; }
grep -qF "\"file\": \"$work/googletest-copy/googletest/src/gtest-all.cc\"" \
  "$build/compile_commands.json" || fail "GoogleTest did not come from the copy handed to FetchContent"
cmake --build "$build" --target gtest_main -j2 >"$work/build.log" 2>&1 ||
  { cat "$work/build.log"; fail "GoogleTest from FetchContent did not build"; }
echo "GoogleTest: the pinned release's place taken by a local copy, configured and built"
