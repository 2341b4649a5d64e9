#!/usr/bin/env bash
# Builds the web version (tools/build-web.sh), then plays it in headless Chromium as a phone
# (tests/app/web/PageTest.mjs), served as tools/serve-web.sh serves it. Screenshots and the
# page's console land in build/web-test/.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/build-web.sh

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
need=()
for p in chromium nodejs; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
command -v npm >/dev/null || need+=(npm)
if [ ${#need[@]} -gt 0 ]; then
  echo "Installing: ${need[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${need[@]}"
fi
# The browser is Debian's; only the library that drives it comes from npm.
node_dir=build/web-deps/node
if [ ! -d "$node_dir/node_modules/playwright-core" ]; then
  mkdir -p "$node_dir"
  [ -f "$node_dir/package.json" ] || echo '{"private": true}' >"$node_dir/package.json"
  (cd "$node_dir" && npm install --no-audit --no-fund --silent playwright-core@1.49.1)
fi

port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 tools/serve-web.py build/web/site --port "$port" --quiet >build/web-serve.log 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
python3 - "$port" <<'PY'
import sys, time, urllib.request
for _ in range(100):
    try:
        urllib.request.urlopen(f"http://127.0.0.1:{sys.argv[1]}/index.html", timeout=1)
        break
    except OSError:
        time.sleep(0.1)
PY
rm -rf build/web-test
started=$(date +%s)
PH_NODE_MODULES="$PWD/$node_dir/node_modules" node tests/app/web/PageTest.mjs \
  "http://127.0.0.1:$port/" build/web-test data
echo "The page's test took $(($(date +%s) - started)) s"
