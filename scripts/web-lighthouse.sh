#!/usr/bin/env bash
# Measures the browser build as a phone's browser gets it: Lighthouse 12.2.3 (installed into
# build-web/lighthouse with npm on first use), mobile form factor with its default throttling,
# run twice on the site served by scripts/web_server.py on the loopback address, with this
# machine's Chromium. Builds the site first unless --no-build. Prints each run's figures (the
# table of docs/benchmarks.md); the reports are kept in build-web/lighthouse/run-N.json.
#
#   scripts/web-lighthouse.sh [--no-build] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=1
if [[ "${1:-}" == --no-build ]]; then build=0; shift; fi
runs=${1:-2}
[[ $build -eq 0 ]] || scripts/web-build.sh >/dev/null
site=build-web/site
tool=build-web/lighthouse
if [[ ! -x $tool/node_modules/.bin/lighthouse ]]; then
  mkdir -p "$tool"
  [[ -f $tool/package.json ]] || echo '{"name": "lumigrid-lighthouse", "private": true}' >"$tool/package.json"
  (cd "$tool" && npm i -E lighthouse@12.2.3 >&2)
fi
chromium=$(command -v chromium || command -v chromium-browser) || {
  echo "web-lighthouse: chromium is not installed (scripts/setup.sh installs it)" >&2; exit 1; }
# WebGL in SwiftShader through ANGLE, as the browser checks run it: the GL commands are carried
# out in Chromium's GPU process, as on a phone with a GPU. With --disable-gpu instead the page's
# main thread waits on software GL through every frame (6 s of a run's main thread against under
# 1 s), a cost no phone has.
flags="--headless --use-angle=swiftshader --enable-unsafe-swiftshader --disable-background-networking"
flags+=" --disable-component-update"
flags+=" --disable-sync --no-first-run"
[[ $(id -u) -ne 0 ]] || flags+=" --no-sandbox"   # Chromium's sandbox refuses to run as root

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 scripts/web_server.py "$site" "$port" 2>/dev/null &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  curl -sf -o /dev/null "http://127.0.0.1:$port/" && break
  sleep 0.1
done
for run in $(seq "$runs"); do
  CHROME_PATH=$chromium "$tool/node_modules/.bin/lighthouse" "http://127.0.0.1:$port/" \
    --form-factor=mobile --chrome-flags="$flags" --output=json \
    --output-path="$tool/run-$run.json" --quiet
  python3 - "$tool/run-$run.json" "$run" <<'PY'
import json, sys
report = json.load(open(sys.argv[1]))
cat, audit = report["categories"], report["audits"]
print("run %s: performance %.2f, accessibility %.2f, best practices %.2f, %.2f MB moved, "
      "LCP %.2f s, TBT %d ms, FCP %.2f s" % (
          sys.argv[2], cat["performance"]["score"], cat["accessibility"]["score"],
          cat["best-practices"]["score"], audit["total-byte-weight"]["numericValue"] / 1e6,
          audit["largest-contentful-paint"]["numericValue"] / 1000,
          audit["total-blocking-time"]["numericValue"],
          audit["first-contentful-paint"]["numericValue"] / 1000))
for group in ("accessibility", "best-practices", "performance"):
    for ref in cat[group]["auditRefs"]:
        a = audit[ref["id"]]
        if ref["weight"] and a.get("score") is not None and a["score"] < 1:
            print("  %s: %s %.2f" % (group, ref["id"], a["score"]))
PY
done
