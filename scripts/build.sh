#!/usr/bin/env bash
# Configures and builds one configuration: build.sh [release|asan|fuzz]. Prints the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
config=${1:-release}
jobs=$(nproc)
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
