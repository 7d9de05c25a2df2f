#!/usr/bin/env bash
# Builds the browser version (its libraries only when they are not built yet) and plays it in
# headless Chromium from a loopback web server: tests/web/browser_test.py. Screenshots go to
# build-web/test-out. Prints how long the build and the browser run took.
set -uo pipefail
cd "$(dirname "$0")/.."
started=$(date +%s)
site=$(scripts/web-build.sh) || { echo "web: the browser build failed"; exit 1; }
built=$(date +%s)
python3 tests/web/browser_test.py "$site" build-web/test-out
status=$?
echo "web: build $((built - started)) s, browser test $(($(date +%s) - built)) s"
exit $status
