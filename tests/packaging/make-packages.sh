#!/usr/bin/env bash
# make-packages.sh EXECUTABLE VERSION PACKAGES: makes the release packages the way `make dist`
# does, and checks them; the install test and the signed-executable tests use what it leaves in
# PACKAGES:
#  - unsigned/: the packages of VERSION without a certificate, and the executable from the zip;
#  - signed/: the packages of the next version, signed with a throwaway certificate authority's
#    code-signing certificate, and the signed executable from the zip; ca.pem is that authority.
# It checks that two unsigned builds with one SOURCE_DATE_EPOCH are the same byte for byte, that
# the zip carries the program unchanged, that the signatures verify against the authority and
# fail once a byte of the program is changed, that signing adds nothing but the signature, and
# that the password is neither handed to the signer on its command line or in its environment
# nor anywhere in what it made.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/../fail.sh
source "$here/../fail.sh"
# shellcheck source=SCRIPTDIR/versions.sh
source "$here/versions.sh"
dist=$here/../../packaging/dist.sh

executable=$(realpath "$1")
version=$2
packages=$(realpath -m "$3")

rm -rf "$packages"
mkdir -p "$packages"
secrets=$(mktemp -d) # the key and its password stay outside the build tree
trap 'rm -rf "$secrets"' EXIT
export SOURCE_DATE_EPOCH=1604492369

upgrade_version=$(upgrade_version "$version")

# unpack_program ZIP DIR: the zip holds exactly the program and its text; the program goes to DIR.
unpack_program() {
  [ "$(unzip -Z1 "$1" | tr '\n' ' ')" = "Quorvane.exe README.txt " ] ||
    fail "$1 does not hold exactly Quorvane.exe and README.txt"
  unzip -q -o "$1" Quorvane.exe -d "$2"
}

# Unsigned, twice: the same bytes each time.
for build in unsigned again; do
  env -u SIGN_PKCS12 -u SIGN_PASSWORD_FILE "$dist" "$executable" "$version" "$packages/$build" \
    >"$packages/$build.log"
done
grep -qx "dist: no code-signing certificate configured.*unsigned packages" "$packages/unsigned.log" ||
  fail "an unsigned build does not say so"
for file in "Quorvane-$version-x64.msi" "Quorvane-$version-x64.zip" SHA256SUMS; do
  cmp "$packages/unsigned/$file" "$packages/again/$file" ||
    fail "$file differs between two builds with one SOURCE_DATE_EPOCH"
done
(cd "$packages/unsigned" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match"
# An advertised shortcut (its target a feature, not the file) shows a generic icon on Windows
# unless the package carries an icon of its own; Wine makes the same link for both kinds, so
# the package's table is what tells them apart.
msiinfo export "$packages/unsigned/Quorvane-$version-x64.msi" Shortcut |
  awk -F'\t' '$1 == "StartMenuShortcut" && $5 == "[#QuorvaneExe]" { found = 1 } END { exit !found }' ||
  fail "the Start-menu shortcut is not a plain link to the installed program"
unpack_program "$packages/unsigned/Quorvane-$version-x64.zip" "$packages/unsigned"
cmp "$executable" "$packages/unsigned/Quorvane.exe" || fail "the zip changed the program"

# A throwaway authority and a code-signing certificate it issued, in a password-protected file.
password='throwaway signing password'
printf '%s\n' "$password" >"$secrets/password"
cat >"$secrets/extensions" <<'EOF'
basicConstraints=critical,CA:FALSE
keyUsage=critical,digitalSignature
extendedKeyUsage=codeSigning
EOF
{
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Throwaway Test Authority" \
    -keyout "$secrets/ca.key" -out "$packages/ca.pem"
  openssl req -newkey rsa:2048 -nodes -subj "/CN=Quorvane Developers" \
    -keyout "$secrets/signer.key" -out "$secrets/signer.csr"
  openssl x509 -req -days 2 -in "$secrets/signer.csr" -CA "$packages/ca.pem" \
    -CAkey "$secrets/ca.key" -CAcreateserial -CAserial "$secrets/ca.srl" -extfile "$secrets/extensions" \
    -out "$secrets/signer.pem"
  openssl pkcs12 -export -inkey "$secrets/signer.key" -in "$secrets/signer.pem" \
    -passout "file:$secrets/password" -out "$secrets/signer.p12"
} 2>"$secrets/openssl.log" || { cat "$secrets/openssl.log" >&2; fail "openssl failed"; }

# A stand-in for the signer, first on the PATH, writes down what it is given (its arguments and
# its environment) and hands over to the real one: the password must be in neither, where other
# processes of the machine can read it.
real_signer=$(command -v osslsigncode)
mkdir "$secrets/bin"
cat >"$secrets/bin/osslsigncode" <<EOF
#!/usr/bin/env bash
{ printf '%s\n' "\$@"; env; } >>"$secrets/signer-calls"
exec "$real_signer" "\$@"
EOF
chmod +x "$secrets/bin/osslsigncode"

PATH=$secrets/bin:$PATH SIGN_PKCS12=$secrets/signer.p12 SIGN_PASSWORD_FILE=$secrets/password \
  "$dist" "$executable" "$upgrade_version" "$packages/signed" >"$packages/signed.log" 2>&1 ||
  { cat "$packages/signed.log" >&2; fail "the signed build failed"; }
unpack_program "$packages/signed/Quorvane-$upgrade_version-x64.zip" "$packages/signed"
[ -s "$secrets/signer-calls" ] || fail "the signer was not called through the PATH"
grep -qF "$password" "$secrets/signer-calls" &&
  fail "the password was handed to the signer on its command line or in its environment"
grep -rqF "$password" "$packages" && fail "the password was written into $packages"

# verify FILE: the signature verifies against the throwaway authority and names the product.
verify() {
  osslsigncode verify -CAfile "$packages/ca.pem" -in "$1" >"$packages/verify.log" 2>&1 &&
    grep -q "Text description: Quorvane$" "$packages/verify.log"
}
verify "$packages/signed/Quorvane.exe" || fail "the signed program does not verify"
verify "$packages/signed/Quorvane-$upgrade_version-x64.msi" || fail "the signed MSI does not verify"
# Guards our verify step: it fails where there is no signature, so its passes above mean one is
# there.
verify "$packages/unsigned/Quorvane.exe" && fail "the unsigned program verifies"
# Signing adds the signature and nothing else: without it, the program is the unsigned one.
osslsigncode remove-signature -in "$packages/signed/Quorvane.exe" -out "$packages/unsigned-again.exe" \
  >/dev/null
cmp "$packages/unsigned-again.exe" "$executable" || fail "signing changed more than the signature"

# One byte of the program's code, inverted. That the signer's verification rejects it is the
# tool's own affair; what this guards of ours is the verify step: its passes above mean the
# signatures match the bytes we ship, not only that there are signatures.
tampered=$packages/tampered.exe
cp "$packages/signed/Quorvane.exe" "$tampered"
offset=4096
byte=$(od -An -tu1 -j "$offset" -N 1 "$tampered" | tr -d ' ')
printf '%b' "\\0$(printf '%o' $((byte ^ 0xff)))" | dd of="$tampered" bs=1 seek="$offset" conv=notrunc status=none
verify "$tampered" && fail "a signed program with a changed byte verifies"

echo "packages: reproducible unsigned build, signatures verify, a changed byte is caught"
