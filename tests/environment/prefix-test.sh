#!/usr/bin/env bash
# prefix-test.sh WORK_DIR: proves what make-prefix.sh promises of the prefixes it makes from one
# template, with a template and two prefixes of its own in WORK_DIR (removed afterwards):
#  - a file Wine writes in place (the registry) is each prefix's own: a write in one prefix leaves
#    the template and the other prefix as they were;
#  - the modules are shared, and --check (which stop.sh runs) fails for every prefix of the
#    template once a write through one of them changed a module, and names it.
# Waits: two make-prefix.sh calls of at most 540 s each: 1080 s in all.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/fail.sh
source "$here/../fail.sh"
make_prefix=$here/make-prefix.sh

work=$(realpath -m "$1")
rm -rf "$work"
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT
export XDG_CACHE_HOME=$work/cache
template=$work/cache/quorvane/wine-template/prefix

"$make_prefix" "$work/one"
"$make_prefix" "$work/other"
"$make_prefix" --check "$work/other" || fail "a new prefix fails the check"

echo '"written by one prefix"' >>"$work/one/system.reg"
cmp -s "$work/one/system.reg" "$work/other/system.reg" &&
  fail "a registry write in one prefix reached the other"
cmp -s "$template/system.reg" "$work/other/system.reg" ||
  fail "a registry write in one prefix reached the template"

module=drive_c/windows/system32/kernel32.dll
[ "$work/other/$module" -ef "$template/$module" ] || fail "$module is not shared with the template"
printf '\0' >>"$work/one/$module"
if report=$("$make_prefix" --check "$work/other" 2>&1); then
  fail "a module changed through another prefix passes the check"
fi
grep -qxF "./$module" <<<"$report" || fail "the check does not name $module: $report"
echo "prefixes: registries of their own, modules shared, a changed module is named"
