#!/usr/bin/env bash
# Renders the icon artwork at every size the executable carries and packs resources/Quorvane.ico.
# Needs rsvg-convert (Debian: librsvg2-bin) and python3. The build uses the committed .ico, so
# run this only after changing the artwork, and commit both.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

pngs=()
for size in 256 128 64 48 32 16; do
  rsvg-convert --width "$size" --height "$size" --output "$work/$size.png" "$here/quorvane-icon.svg"
  pngs+=("$work/$size.png")
done
python3 "$here/pack_ico.py" "$here/../Quorvane.ico" "${pngs[@]}"
