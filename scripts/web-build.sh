#!/usr/bin/env bash
# Builds the browser version into build-web/site (the page, lumigrid.js, lumigrid.wasm and the
# packed content lumigrid.data): the libraries first, once (scripts/web-libs.sh), then the game
# with Debian's Emscripten. Prints the site folder. Serve it with scripts/web-serve.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${LUMIGRID_JOBS:-$(nproc)}
source "$root/scripts/web-env.sh"
libs=$(scripts/web-libs.sh)
dir=build-web
emcmake cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMIGRID_WEB=ON \
  -DCMAKE_PREFIX_PATH="$libs" -DCMAKE_FIND_ROOT_PATH="$libs" >&2
cmake --build "$dir" -j "$jobs" >&2
echo "$root/$dir/site"
