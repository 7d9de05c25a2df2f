#!/usr/bin/env bash
# Configures and builds one configuration: build.sh [release|asan|fuzz]. Prints the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
config=${1:-release}
# One compile job per core, but no more than the free memory holds (about 1 GB a job with the
# sanitizers), so a machine shared with other builds does not run out of memory.
jobs=$(nproc)
mem_jobs=$(awk '/^MemAvailable:/ { print int($2 / 1000000) }' /proc/meminfo 2>/dev/null || echo "$jobs")
(( mem_jobs < jobs )) && jobs=$mem_jobs
(( jobs < 2 )) && jobs=2
jobs=${LUMIGRID_JOBS:-$jobs}
case "$config" in
  release) dir=build;      args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  asan)    dir=build-asan; args=(-DCMAKE_BUILD_TYPE=Debug -DLUMIGRID_SANITIZE=ON) ;;
  fuzz)    dir=build-fuzz; args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMIGRID_FUZZ=ON
                                 -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++) ;;
  *) echo "usage: build.sh [release|asan|fuzz]" >&2; exit 2 ;;
esac
cmake -S . -B "$dir" -G Ninja "${args[@]}" >/dev/null
if [[ "$config" == fuzz ]]; then
  cmake --build "$dir" -j "$jobs" --target fuzz_targets >&2
else
  cmake --build "$dir" -j "$jobs" >&2
fi
echo "$dir"
