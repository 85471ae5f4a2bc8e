#!/usr/bin/env bash
# Renders the PNG icons from data/icons/org.parcelot.Parcelot.svg (named, like the
# desktop entry's Icon=, after the application's id). The PNGs are committed, so
# building needs no SVG renderer; run this after changing the SVG and commit the
# result. With a folder argument the PNGs go there instead (the install tests use
# that to see that the committed ones are current).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${1:-$root/data/icons}
sizes=(32 48 64 128 256)

command -v rsvg-convert >/dev/null ||
    { echo "make-icons: rsvg-convert not found (apt-get install librsvg2-bin)" >&2; exit 1; }
for n in "${sizes[@]}"; do
    mkdir -p "$out/${n}x${n}"
    rsvg-convert --width "$n" --height "$n" --output "$out/${n}x${n}/org.parcelot.Parcelot.png" \
        "$root/data/icons/org.parcelot.Parcelot.svg"
done
