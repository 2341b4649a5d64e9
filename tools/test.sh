#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/build.sh default
jobs="$(nproc 2>/dev/null || echo 2)"
ctest --preset default -j "$jobs"
