#!/usr/bin/env bash
# Regenerates all of the game's content in Resources/ from the sources in tools/.
#
#   tools/regenerate.sh               # everything: pictures, fonts, then every other generator
#   tools/regenerate.sh --art-only    # pictures, sheet documents and fonts only
#   tools/regenerate.sh --no-install  # do not ask scripts/setup.sh for missing packages
#
# Pictures and sheet documents: tools/art/generate.py (python3 + pycairo). Bitmap fonts:
# tools/bmfont (a small C++ program on cairo, FreeType and HarfBuzz, compiled here with one g++
# line, not part of the game's build) driven by tools/bmfont/make_fonts.sh. Every other content
# generator follows one convention: tools/<name>/generate.py, which writes into Resources/ when
# run without arguments (tools/icon: the desktop icon into desktop/icons/); they run after the art
# in name order.
# Scratch files go to build-content/ (or $LUMIGRID_CONTENT_BUILD); a content sheet for checking
# the pictures by eye is written to build-content/content-sheet.png.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
work=${LUMIGRID_CONTENT_BUILD:-$root/build-content}
res=$root/Resources
art_only=0
install=1
for arg in "$@"; do
  case $arg in
    --art-only) art_only=1 ;;
    --no-install) install=0 ;;
    *) echo "usage: tools/regenerate.sh [--art-only] [--no-install]" >&2; exit 2 ;;
  esac
done

if [[ $install -eq 1 ]]; then
  "$root/scripts/setup.sh" g++ pkg-config python3 python3-cairo libcairo2-dev libfreetype-dev \
    libharfbuzz-dev sox lame
fi
python=/usr/bin/python3   # Debian's python, the one python3-cairo installs into
[[ -x $python ]] || python=python3
mkdir -p "$work/bin" "$res"

echo "== pictures and sheet documents"
"$python" "$root/tools/art/generate.py" --out "$res" --work "$work/art"

echo "== bitmap fonts"
g++ -std=c++20 -O2 -Wall -Wextra -o "$work/bin/lumigrid_bmfont" "$root/tools/bmfont/bmfont.cpp" \
  $(pkg-config --cflags --libs cairo freetype2 harfbuzz)
"$root/tools/bmfont/make_fonts.sh" "$work/bin/lumigrid_bmfont" "$res"
cp "$root/tools/fonts/OFL.txt" "$res/LeagueSpartan-OFL.txt"

echo "== content sheet"
"$python" "$root/tools/art/preview.py" --res "$res" --out "$work/content-sheet.png" --work "$work/art"

if [[ $art_only -eq 0 ]]; then
  for gen in "$root"/tools/*/generate.py; do
    [[ $gen == "$root/tools/art/generate.py" ]] && continue
    echo "== ${gen#"$root"/}"
    "$python" "$gen"
  done
fi
echo "Resources regenerated."
