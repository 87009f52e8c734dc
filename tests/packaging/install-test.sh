#!/usr/bin/env bash
# install-test.sh PACKAGES STATE_DIR PREFIX: installs, runs, upgrades and uninstalls the packages
# that make-packages.sh left in PACKAGES, with Windows Installer under Wine, in a display and a
# Wine prefix of this test's own (STATE_DIR, PREFIX), and checks what each step leaves behind:
#  - a damaged (truncated) package is refused and changes nothing;
#  - the install puts the built program into Program Files\Quorvane, a Start-menu shortcut to it
#    and one Apps & Features entry with name, publisher, version and icon; the installed program
#    shows its window and exits with 0 when it is closed;
#  - the newer package replaces the program and leaves exactly one entry, of the newer version;
#  - the uninstall removes every file, folder, shortcut and registry entry the install added.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/../fail.sh
source "$here/../fail.sh"
environment=$here/../environment
# shellcheck source=SCRIPTDIR/../environment/lib.sh
source "$environment/lib.sh"

packages=$(realpath "$1")
state_dir=$2
prefix=$(realpath -m "$3")

# The environment starts with a new prefix, so a run never finds Quorvane installed by another.
"$environment/start.sh" "$state_dir" "$prefix" >/dev/null
trap '"$environment/stop.sh" "$state_dir"' EXIT
# shellcheck disable=SC1091 # written by start.sh
source "$state_dir/environment"
# Wine's menu builder would copy every shortcut into the Unix user's desktop menus, outside the
# prefix; the test must leave nothing behind there.
export DISPLAY WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

work=$(mktemp -d)
trap 'rm -rf "$work"; "$environment/stop.sh" "$state_dir"' EXIT

# one_line TEXT: TEXT is exactly one line, not empty.
one_line() { [ -n "$1" ] && [ "$(wc -l <<<"$1")" -eq 1 ]; }

windows_path() { echo "Z:${1//\//\\}"; }
msiexec() { timeout 120 wine msiexec "$@" >>"$work/msiexec.log" 2>&1; }

# Windows Installer's own folder and registry keys are part of Windows (Wine makes them when it is
# first used): they stay after an uninstall, and only what is inside them counts.
installer_folder=./windows/Installer
installer_keys='^\[HKEY_LOCAL_MACHINE\\Software\\(Classes\\Installer(\\(Features|Products|UpgradeCodes))?|Microsoft\\Windows\\CurrentVersion\\Installer\\(UpgradeCodes|UserData(\\S-1-5-18(\\Components|\\Products)?)?))\]$'

# snapshot NAME: the prefix's files and folders, and the registry keys and values of the machine
# and the user (the hardware keys change with every new display, and are left out).
snapshot() {
  (cd "$prefix/drive_c" && find . -path ./windows/temp -prune -o -path './users/*/Temp' -prune \
    -o ! -path "$installer_folder" -printf '%y %p\n' | LC_ALL=C sort) >"$work/$1.files"
  local hive
  for hive in HKEY_LOCAL_MACHINE\\Software HKEY_CURRENT_USER; do
    timeout 60 wine regedit /E "$(windows_path "$work/$1.reg")" "$hive"
    iconv -f UTF-16LE -t UTF-8 "$work/$1.reg" | tr -d '\r' | grep -v -E -e '^$' -e "$installer_keys" \
      >>"$work/$1.registry"
  done
}

# same_as BEFORE AFTER WHAT: the two snapshots are equal; every difference is shown if not.
same_as() {
  local same=true part
  for part in files registry; do
    diff -u "$work/$1.$part" "$work/$2.$part" >&2 || same=false
  done
  $same || fail "$3: files or registry differ"
}

# The Apps & Features entries, exported as text: [key] lines, then "name"="data" lines.
export_entries() {
  timeout 60 wine regedit /E "$(windows_path "$work/entries.reg")" \
    'HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Uninstall'
  iconv -f UTF-16LE -t UTF-8 "$work/entries.reg" | tr -d '\r' >"$work/entries"
}
# Quorvane's entries: the keys whose DisplayName is Quorvane.
product_entries() {
  awk '/^\[/ { key = $0 } $0 == "\"DisplayName\"=\"Quorvane\"" { print key }' "$work/entries"
}
# entry_value KEY NAME: a string value of the entry KEY, its backslashes unescaped.
entry_value() {
  awk -v key="$1" -v name="\"$2\"=" '/^\[/ { inside = ($0 == key) }
    inside && index($0, name) == 1 { print substr($0, length(name) + 2, length($0) - length(name) - 2) }' \
    "$work/entries" | sed 's/\\\\/\\/g'
}

installed=$prefix/drive_c/Program\ Files/Quorvane/Quorvane.exe
installed_windows='C:\Program Files\Quorvane\Quorvane.exe'

# check_installed VERSION EXE: the program, its shortcut and its one entry, of VERSION.
check_installed() {
  cmp "$installed" "$2" || fail "the installed program is not the packaged one"
  export_entries
  local entries
  entries=$(product_entries)
  one_line "$entries" || fail "not one Apps & Features entry: $entries"
  local expected
  for expected in "DisplayName=Quorvane" "Publisher=Quorvane Developers" \
    "DisplayVersion=$1.0" "DisplayIcon=$installed_windows,0"; do
    [ "$(entry_value "$entries" "${expected%%=*}")" = "${expected#*=}" ] ||
      fail "the entry's ${expected%%=*} is not '${expected#*=}'"
  done
  local shortcuts
  shortcuts=$(find "$prefix/drive_c" -path '*/Start Menu/Programs/Quorvane.lnk')
  one_line "$shortcuts" || fail "not one shortcut: $shortcuts"
  # A shortcut stores its target's path in the code page and in UTF-16.
  grep -aqF "$installed_windows" "$shortcuts" ||
    fail "the shortcut does not point at $installed_windows"
}

# The installed program, started from its installed path, shows its window and ends with 0 when
# the window is closed as a user closes it (Alt+F4, which the window manager turns into a close).
check_runs() {
  wine "$installed_windows" >>"$work/program.log" 2>&1 &
  local program=$! started
  started=$(start_time_of "$program")
  local window
  window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Form6$' | head -n1) ||
    fail "the installed program showed no window"
  # xdotool complains when no window was active before; it activates this one all the same.
  xdotool windowactivate --sync "$window" key alt+F4 2>>"$work/program.log"
  wait_until 30 not_running "$program" "$started" || fail "the program did not end after Alt+F4"
  local status=0
  wait "$program" || status=$?
  [ "$status" -eq 0 ] || fail "the installed program ended with $status"
}

base_version=$(cat "$packages/base-version")
upgrade_version=$(cat "$packages/upgrade-version")
base_msi=$packages/unsigned/Quorvane-$base_version-x64.msi
upgrade_msi=$packages/signed/Quorvane-$upgrade_version-x64.msi

snapshot before

# That Windows Installer refuses a damaged package is its own affair; what this guards of ours is
# that a failed install comes back through our msiexec wrapper as a failure, changing nothing.
head -c $(($(stat -c %s "$base_msi") / 2)) "$base_msi" >"$work/truncated.msi"
if msiexec /i "$(windows_path "$work/truncated.msi")" /qn; then
  fail "a truncated package was installed"
fi
snapshot after-truncated
same_as before after-truncated "a refused package"

msiexec /i "$(windows_path "$base_msi")" /qn || fail "installing $base_version failed"
check_installed "$base_version" "$packages/unsigned/Quorvane.exe"
check_runs
echo "installed $base_version: program, shortcut and one entry; it runs and exits with 0"

msiexec /i "$(windows_path "$upgrade_msi")" /qn || fail "upgrading to $upgrade_version failed"
check_installed "$upgrade_version" "$packages/signed/Quorvane.exe"
echo "upgraded to $upgrade_version: the newer program and one entry"

msiexec /x "$(windows_path "$upgrade_msi")" /qn || fail "uninstalling failed"
snapshot after-uninstall
same_as before after-uninstall "the uninstall"
echo "uninstalled: files, folders, shortcut and registry as before the install"
