#!/usr/bin/env bash
# Serves the web page (tools/build-web.sh builds it into build/web/site), compressed, to this
# machine only:
#   tools/serve-web.sh [PORT]              then open http://localhost:PORT/
#   tools/serve-web.sh [PORT] --network    to a phone on the local network as well
set -euo pipefail
cd "$(dirname "$0")/.."
port="${1:-8080}"
site=build/web/site
if [ ! -f "$site/index.html" ] || [ ! -f "$site/prankhouse.wasm" ]; then
  echo "No web build in $site: run tools/build-web.sh first" >&2
  exit 1
fi
host=127.0.0.1
if [ "${2:-}" = "--network" ]; then
  host=0.0.0.0
  for a in $(hostname -I 2>/dev/null); do
    case "$a" in *:*) ;; *) echo "On the network: http://$a:$port/" ;; esac
  done
fi
echo "Here: http://localhost:$port/"
exec python3 tools/serve-web.py "$site" --port "$port" --host "$host"
