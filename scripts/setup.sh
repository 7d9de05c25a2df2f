#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, and nothing when all are
# present. Runs apt-get as root, or through sudo for anyone else.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang libclang-rt-14-dev pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libbox2d-dev libjsoncpp-dev libcurl4-openssl-dev libsqlite3-dev libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev valgrind
  default-jdk-headless
)
# Extra packages asked for by the caller (for example the content tools).
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

as_root=()
[[ $(id -u) -eq 0 ]] || as_root=(sudo)
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
