#!/usr/bin/env bash
# install-packages.sh [PACKAGE...]: installs the Debian packages the build and the tests need,
# plus the given ones, and only those that are missing; quiet and quick when all are there.
set -euo pipefail

packages=(cmake make g++ ccache googletest libgtest-dev jq
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  wine wine64 xvfb icewm xdotool x11-utils imagemagick)
# The second compiler, which builds the program and its Windows tests too, and the stored form
# fuzzer with its fuzzing engine; the lint tools; Node and npm run the workflows' linter
# (scripts/lint-workflows.sh).
packages+=(clang lld libclang-rt-14-dev clang-tidy clang-format shellcheck nodejs npm)
# Wine is installed without its recommendations (sound, video, OpenGL, printing: several hundred
# megabytes the program never uses), so the few it needs here are named: its fonts, for text in
# dialogs, and the X extensions its display driver loads.
packages+=(fonts-wine libxcomposite1 libxcursor1 libxfixes3 libxi6 libxinerama1 libxrandr2
  libxrender1 libxxf86vm1)
# The release packages: the MSI builder and its tools, the clock the MSI's times are pinned with,
# the zip archiver and the code-signing tools (also used by the tests).
packages+=(wixl msitools faketime zip unzip osslsigncode openssl)
packages+=("$@") # those that only the calling target needs

# The installed packages and those they provide: a Node from outside Debian provides npm, and
# Debian's npm cannot be installed beside it.
installed=$(dpkg-query -W -f='${db:Status-Status} ${Package}, ${Provides}\n' |
  awk '$1 == "installed" { sub(/^[^ ]* /, ""); gsub(/ *\([^)]*\)/, ""); gsub(/, */, "\n"); print }')
missing=()
for package in "${packages[@]}"; do
  grep -qx "$package" <<<"$installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
$sudo apt-get update -qq
# sudo resets the environment, so the setting goes through env, past it.
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
  "${missing[@]}" >/dev/null
