#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, and nothing when all are
# present. Runs apt-get as root, or through sudo for anyone else.
#
# The browser build compiles its libraries from Debian's own sources (scripts/web-libs.sh), so
# apt must know source packages too: where the Debian archive has only "deb" entries, a matching
# "deb-src" entry is added beside them.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang libclang-rt-14-dev pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libbox2d-dev libjsoncpp-dev libcurl4-openssl-dev libsqlite3-dev libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev valgrind xvfb
  # the window test reads what the X server shows
  libx11-dev
  default-jdk-headless
  # the browser build and its test: the compiler, apt-get source, SQLite's amalgamation, the browser
  emscripten dpkg-dev tcl chromium python3
  # the picture download tests: a certificate and a loopback HTTPS server
  openssl
  # the Debian package (scripts/package.sh), its manual page and the checks of what it installs
  help2man lintian desktop-file-utils appstream man-db
  # text in every script: fonts found through fontconfig; the text tests need these fonts
  libfontconfig-dev fonts-noto-core fonts-noto-cjk fonts-noto-color-emoji
)
# Extra packages asked for by the caller (for example the content tools).
packages+=("$@")

as_root=()
[[ $(id -u) -eq 0 ]] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
updated=false

# deb-src twins of the Debian archive's deb822 entries, written once.
source_list=/etc/apt/sources.list.d/lumigrid-deb-src.sources
if ! grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  for list in /etc/apt/sources.list.d/debian.sources /usr/share/apt/default-sources/debian.sources; do
    [[ -f "$list" ]] || continue
    echo "Adding source package entries beside $list"
    sed 's/^Types: deb$/Types: deb-src/' "$list" | "${as_root[@]}" tee "$source_list" >/dev/null
    "${as_root[@]}" apt-get update -qq
    updated=true
    break
  done
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
$updated || "${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
