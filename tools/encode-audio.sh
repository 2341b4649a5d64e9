#!/usr/bin/env bash
# Turns WAV sounds into the Ogg Vorbis the game ships (a tenth of the size, and they compress
# no further on the way to a phone), replacing each WAV:
#   tools/encode-audio.sh data/Audio/New.wav ...
set -euo pipefail
if ! command -v oggenc >/dev/null; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends vorbis-tools
fi
for wav in "$@"; do
  # Quality 3 keeps speech clear at the clips' 22 kHz.
  oggenc -Q -q 3 -o "${wav%.wav}.ogg" "$wav"
  rm "$wav"
done
