#!/usr/bin/env bash
# Configures and builds one preset (default: "default"). Installs missing packages first.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
./tools/install-deps.sh
cmake --preset "$preset" >/dev/null
jobs="$(nproc 2>/dev/null || echo 2)"
cmake --build --preset "$preset" -j "$jobs"
