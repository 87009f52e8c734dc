#!/usr/bin/env bash
# dist.sh EXECUTABLE VERSION OUT_DIR: makes the release packages of VERSION (three fields, such as
# 1.0.0) from EXECUTABLE in OUT_DIR: Quorvane-VERSION-x64.msi, Quorvane-VERSION-x64.zip and
# SHA256SUMS.
#
# Signing: with SIGN_PKCS12 (a PKCS#12 file holding the certificate and its key) and
# SIGN_PASSWORD_FILE (a file holding the key's password) set, the executable is signed before it
# is packaged and the MSI after it is built; SIGN_TIMESTAMP_URL, if set, names an RFC 3161
# time-stamp server. The password is handed over as a file name only, never as a value.
#
# Reproducible: with SOURCE_DATE_EPOCH set, every time stamp the packages carry is that moment, so
# the same inputs give the same bytes. A signature is the exception: it holds the signing time.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

executable=$(realpath "$1")
version=$2
out_dir=$3

fail() {
  echo "dist: $*" >&2
  exit 1
}

# Windows Installer compares only the first three fields of a product version (at most 255, 255
# and 65535), so a release is named by those three and a fourth field would only mislead.
[[ $version =~ ^([0-9]+)\.([0-9]+)\.([0-9]+)$ ]] || fail "version '$version' is not X.Y.Z"
((BASH_REMATCH[1] <= 255 && BASH_REMATCH[2] <= 255 && BASH_REMATCH[3] <= 65535)) ||
  fail "version '$version' exceeds what Windows Installer accepts (255.255.65535)"
product_version=$version.0

epoch=${SOURCE_DATE_EPOCH:-$(date +%s)}
[[ $epoch =~ ^[0-9]+$ ]] || fail "SOURCE_DATE_EPOCH '$epoch' is not a number of seconds"
export TZ=UTC # zip stores local times; UTC makes them the same on every machine

signing=false
if [ -n "${SIGN_PKCS12:-}" ] || [ -n "${SIGN_PASSWORD_FILE:-}" ]; then
  [ -r "${SIGN_PKCS12:-}" ] || fail "SIGN_PKCS12 does not name a readable file"
  [ -r "${SIGN_PASSWORD_FILE:-}" ] || fail "SIGN_PASSWORD_FILE does not name a readable file"
  signing=true
else
  echo "dist: no code-signing certificate configured (SIGN_PKCS12, SIGN_PASSWORD_FILE): building unsigned packages"
fi

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

# sign FILE: signs FILE in place, with SHA-256 and the product's name as the description.
sign() {
  local options=(-pkcs12 "$SIGN_PKCS12" -readpass "$SIGN_PASSWORD_FILE" -h sha256 -n Quorvane)
  [ -z "${SIGN_TIMESTAMP_URL:-}" ] || options+=(-ts "$SIGN_TIMESTAMP_URL")
  osslsigncode sign "${options[@]}" -in "$1" -out "$1.signed" >"$stage/sign.log" 2>&1 ||
    { cat "$stage/sign.log" >&2; fail "signing $(basename "$1") failed"; }
  mv "$1.signed" "$1"
}

# Fixed modes and times, so that archives and cabinets record the same metadata everywhere.
pin() {
  chmod 644 "$@"
  touch -d "@$epoch" "$@"
}

cp "$executable" "$stage/Quorvane.exe"
$signing && sign "$stage/Quorvane.exe"
sed 's/$/\r/' "$here/README.txt" >"$stage/README.txt"
pin "$stage/Quorvane.exe" "$stage/README.txt"

# The product code changes with the version (what makes a newer package a major upgrade); the
# package code changes with the version and the executable. Both derive from the upgrade code.
upgrade_code=$(sed -n 's/.*UpgradeCode="\([^"]*\)".*/\1/p' "$here/Quorvane.wxs")
name_uuid() { cmake -DNAMESPACE="$upgrade_code" -DNAME="$1" -P "$here/name-uuid.cmake"; }
product_code=$(name_uuid "product $product_version")
executable_sum=$(sha256sum "$stage/Quorvane.exe" | cut -d' ' -f1)
package_code=$(name_uuid "package $product_version $executable_sum")

# wixl stamps the summary's creation and save times with the clock, and has no option to set
# them; run under a clock frozen at the epoch, it writes that moment instead.
frozen_clock=(faketime -f "@$(date -d "@$epoch" '+%Y-%m-%d %H:%M:%S') x0")
msi_name=Quorvane-$version-x64.msi
(
  cd "$stage"
  "${frozen_clock[@]}" wixl -a x64 -D ProductVersion="$product_version" \
    -D ProductCode="$product_code" -D Executable=Quorvane.exe \
    -o "$msi_name" "$here/Quorvane.wxs" >wixl.log 2>&1 || { cat wixl.log >&2; exit 1; }
  # The package code wixl draws at random is replaced by the derived one.
  "${frozen_clock[@]}" msibuild "$msi_name" -s Quorvane "Quorvane Developers" "x64;1033" \
    "{$package_code}"
) || fail "building the MSI failed"
$signing && sign "$stage/$msi_name"

zip_name=Quorvane-$version-x64.zip
mkdir "$stage/zip"
cp -p "$stage/Quorvane.exe" "$stage/README.txt" "$stage/zip/"
# -X leaves out the owner and extended time fields, -D the folder entry: only names, the fixed
# times and modes, and the contents remain, in the order given.
(cd "$stage/zip" && zip -q -X -D "../$zip_name" Quorvane.exe README.txt)

mkdir -p "$out_dir"
rm -f "$out_dir"/Quorvane-*-x64.msi "$out_dir"/Quorvane-*-x64.zip "$out_dir/SHA256SUMS"
cp "$stage/$msi_name" "$stage/$zip_name" "$out_dir/"
(cd "$out_dir" && sha256sum "$msi_name" "$zip_name" >SHA256SUMS)
signed=unsigned
$signing && signed=signed
echo "dist: $out_dir/$msi_name, $out_dir/$zip_name and SHA256SUMS ($signed)"
