#!/usr/bin/env bash
# Serves the web build (tools/build-web.sh) to this machine and the local network:
#   tools/serve-web.sh [PORT]     then open http://<this machine's address>:PORT/ on a phone
set -euo pipefail
cd "$(dirname "$0")/.."
port="${1:-8080}"
site=build/web
if [ ! -f "$site/index.html" ] || [ ! -f "$site/prankhouse.wasm" ]; then
  echo "No web build in $site: run tools/build-web.sh first" >&2
  exit 1
fi
for a in $(hostname -I 2>/dev/null); do
  case "$a" in *:*) ;; *) echo "On the network: http://$a:$port/" ;; esac
done
echo "Here: http://localhost:$port/"
exec python3 -m http.server "$port" --bind 0.0.0.0 --directory "$site"
