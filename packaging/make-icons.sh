#!/bin/sh
# Renders the icon's PNG sizes from pallora.svg (Debian: librsvg2-bin).
set -e
cd "$(dirname "$0")"
for s in 16 32 48 64 128 256; do
    rsvg-convert -w "$s" -h "$s" pallora.svg -o "pallora-$s.png"
done
