#!/usr/bin/env bash
# Installs the Debian packages needed to build, run and test the game.
# Does nothing when they are all present already. With --fuzz, also clang and its
# libFuzzer runtime, which only the fuzz preset (tools/fuzz.sh) needs; with --harness,
# what tools/kill-harness.sh needs.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config clang-format
  nlohmann-json3-dev libsqlite3-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libbox2d-dev libtweeny-dev
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libsdl2-image-dev libvorbis-dev
  fonts-dejavu-core
  xvfb xdotool x11-utils openbox
  sqlite3
)
if [ "${1:-}" = "--fuzz" ]; then
  PACKAGES+=(clang libclang-rt-14-dev)
fi
# The kill harness and the damaged-disk test read the stores with the sqlite3 program;
# the kill harness times kills with bc.
if [ "${1:-}" = "--harness" ]; then
  PACKAGES+=(bc)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
