#!/usr/bin/env bash
# Draws the page's icons (dist/web/*.png) from the game's icon and its maskable variant; run
# after changing either SVG.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v rsvg-convert >/dev/null; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends librsvg2-bin
fi
for s in 192 512; do
  rsvg-convert -w "$s" -h "$s" data/Icon.svg -o "dist/web/icon-$s.png"
done
rsvg-convert -w 512 -h 512 dist/web/icon-maskable.svg -o dist/web/icon-maskable-512.png
