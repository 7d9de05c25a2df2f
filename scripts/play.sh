#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it: in a window when there is a display,
# otherwise a headless autoplayed run that writes screenshots to out/screens.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
dir=$(scripts/build.sh release)
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  exec "$dir/desktop/lumigrid" "$@"
fi
mkdir -p out/screens
exec "$dir/desktop/lumigrid" --headless --autoplay --seed 1 --frames 3600 \
  --data-dir out/data --screenshot-every 300 out/screens "$@"
