#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the desktop suite, then the web
# version played in headless Chromium (tools/test-web.sh). `--desktop-only` skips the second.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/build.sh default
jobs="$(nproc 2>/dev/null || echo 2)"
ctest --preset default -j "$jobs"
if [ "${1:-}" != "--desktop-only" ]; then
  ./tools/test-web.sh
fi
