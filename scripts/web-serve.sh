#!/usr/bin/env bash
# Serves the browser build (scripts/web-build.sh makes it) on this machine only:
#   scripts/web-serve.sh [PORT]    then open http://127.0.0.1:PORT/ (default port 8020)
# The site is plain static files; any static web server can serve build-web/site (the README
# says how, and which headers it needs). This one sends the compressed copies and cache headers
# the site expects (scripts/web_server.py).
set -euo pipefail
cd "$(dirname "$0")/.."
site=build-web/site
if [[ ! -f "$site/lumigrid.wasm" ]]; then
  echo "web-serve: no browser build in $site: run scripts/web-build.sh first" >&2
  exit 1
fi
port=${1:-8020}
echo "Lumigrid: http://127.0.0.1:$port/ (Ctrl+C stops)"
exec python3 scripts/web_server.py "$site" "$port"
