#!/usr/bin/env bash
# Installs what is missing, builds the release and the sanitizer configurations and the fuzz
# targets, and runs every test through CTest: the whole suite in both configurations, then each
# fuzz target for a short fixed time. The release suite also builds the Debian package
# (scripts/package.sh) and checks it with lintian and the desktop's validators
# (tests/install/debian_package_test.sh). Then the browser build is made and played in headless
# Chromium (scripts/web-test.sh).
set -uo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh || exit 1
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LP_NUM_THREADS=${LP_NUM_THREADS:-2}
jobs=$(nproc)
failed=0
for config in release asan fuzz; do
  echo "== $config"
  dir=$(scripts/build.sh "$config") || { echo "build of $config failed"; failed=1; continue; }
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" || failed=1
done
echo "== web"
scripts/web-test.sh || failed=1
exit $failed
