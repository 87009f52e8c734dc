#!/usr/bin/env bash
# install-test.sh PACKAGES VERSION STATE_DIR PREFIX: installs, runs, upgrades and uninstalls the
# packages that make-packages.sh made of VERSION and the next one in PACKAGES, with Windows
# Installer under Wine, in a display and a Wine prefix of this test's own (STATE_DIR, PREFIX), and
# checks what each step leaves behind:
#  - a damaged (truncated) package is refused and changes nothing;
#  - the install puts the built program into Program Files\Quorvane, a Start-menu shortcut to it
#    and one Apps & Features entry with name, publisher, version and icon; the installed program
#    shows its window and exits with 0 when it is closed;
#  - the newer package replaces the program and leaves exactly one entry, of the newer version;
#  - the uninstall removes every file, folder, shortcut and registry entry the install added.
# Waits: start.sh 950 s, four msiexec runs of 120 s, six registry exports of 60 s for the
# snapshots and two for the entries, the program's window 70 s (main-window.sh), stop.sh 55 s:
# 2035 s in all.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/../fail.sh
source "$here/../fail.sh"
environment=$here/../environment
# shellcheck source=SCRIPTDIR/../environment/lib.sh
source "$environment/lib.sh"
# shellcheck source=SCRIPTDIR/../environment/wine.sh
source "$environment/wine.sh"
# shellcheck source=SCRIPTDIR/../environment/main-window.sh
source "$environment/main-window.sh"
# shellcheck source=SCRIPTDIR/versions.sh
source "$here/versions.sh"

packages=$(realpath "$1")
base_version=$2
upgrade_version=$(upgrade_version "$base_version")
state_dir=$3
prefix=$(realpath -m "$4")

# The environment starts with a new prefix, so a run never finds Quorvane installed by another.
# Wine's menu builder is off (wine.sh): it would copy every shortcut into the Unix user's desktop
# menus, outside the prefix, and the test must leave nothing behind there. What stop.sh finds
# wrong (a changed template) fails the test.
"$environment/start.sh" "$state_dir" "$prefix" >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"; "$environment/stop.sh" "$state_dir" || exit 1' EXIT
# shellcheck disable=SC1091 # written by start.sh
source "$state_dir/environment"
export DISPLAY WINEPREFIX

# one_line TEXT: TEXT is exactly one line, not empty.
one_line() { [ -n "$1" ] && [ "$(wc -l <<<"$1")" -eq 1 ]; }

msiexec() { timeout --foreground 120 wine msiexec "$@" >>"$work/msiexec.log" 2>&1; }

# Windows Installer's own folder and registry keys are part of Windows (Wine makes them when it is
# first used): they stay after an uninstall, and only what is inside them counts.
installer_folder=./windows/Installer
installer_keys='^\[HKEY_LOCAL_MACHINE\\Software\\(Classes\\Installer(\\(Features|Products|UpgradeCodes))?|Microsoft\\Windows\\CurrentVersion\\Installer\\(UpgradeCodes|UserData(\\S-1-5-18(\\Components|\\Products)?)?))\]$'

# Wine's desktop process keeps the display's settings of the session under this key. It starts with
# the first program that shows a window, whichever that is, and the key goes with the session.
session_keys='[HKEY_CURRENT_USER\Software\Wine\Temporary System Parameters'

# snapshot NAME: the prefix's files and folders, and the registry keys and values of the machine
# and the user (the hardware keys change with every new display, and are left out).
snapshot() {
  (cd "$prefix/drive_c" && find . -path ./windows/temp -prune -o -path './users/*/Temp' -prune \
    -o ! -path "$installer_folder" -printf '%y %p\n' | LC_ALL=C sort) >"$work/$1.files"
  local hive
  for hive in HKEY_LOCAL_MACHINE\\Software HKEY_CURRENT_USER; do
    timeout --foreground 60 wine regedit /E "$(windows_path "$work/$1.reg")" "$hive"
    iconv -f UTF-16LE -t UTF-8 "$work/$1.reg" | tr -d '\r' | grep -v -E -e '^$' -e "$installer_keys" |
      awk -v session="$session_keys" '/^\[/ { skip = index($0, session) == 1 } !skip' >>"$work/$1.registry"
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
  timeout --foreground 60 wine regedit /E "$(windows_path "$work/entries.reg")" \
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
# the window is closed as a user closes it.
check_runs() {
  wine "$installed_windows" >>"$work/program.log" 2>&1 &
  local program=$! started
  started=$(start_time_of "$program")
  show_main_window || fail "the installed program showed no window"
  close_main_window "$program" "$started" || fail "the program did not end after Alt+F4"
  local status=0
  wait "$program" || status=$?
  [ "$status" -eq 0 ] || fail "the installed program ended with $status"
}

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
