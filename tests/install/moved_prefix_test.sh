#!/usr/bin/env bash
# moved_prefix_test.sh BUILD: installs BUILD into a scratch prefix, moves the prefix, and runs the
# moved program headless with no --resources: it must find its content in the moved prefix and
# draw the loading screen. Also checks the menu entry and the icon sizes are in their places.
set -euo pipefail
build=$1
scratch=$(mktemp -d "${TMPDIR:-/tmp}/lumigrid-install-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$scratch/first" >"$scratch/install.log" || {
  cat "$scratch/install.log" >&2; fail "cmake --install failed"; }
mv "$scratch/first" "$scratch/moved"
prefix=$scratch/moved

[[ -x $prefix/bin/lumigrid ]] || fail "no bin/lumigrid"
[[ -f $prefix/share/lumigrid/loading.plhs ]] || fail "no content in share/lumigrid"
desktop_file=$prefix/share/applications/lumigrid.desktop
grep -qx 'Exec=lumigrid' "$desktop_file" || fail "the menu entry does not start lumigrid"
grep -qx 'Icon=lumigrid' "$desktop_file" || fail "the menu entry names no icon"
for size in 16 22 24 32 48 64 128 256 512; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/lumigrid.png
  [[ -f $icon ]] || fail "no ${size}x${size} icon"
  # PNG width and height are the big-endian words at bytes 16 and 20.
  read -r w h < <(od -An -tu1 -j16 -N8 "$icon" | awk '{print $3*256+$4, $7*256+$8}')
  [[ $w == "$size" && $h == "$size" ]] || fail "the ${size}x${size} icon is $w x $h"
done

run_moved() {  # run_moved NAME: 60 frames of the moved program from a folder far from the build
  (cd "$scratch" && "$prefix/bin/lumigrid" --headless --frames 60 --seed 1 --data-dir "$scratch/data-$1" \
    --screenshot "$scratch/$1.png" 2>"$scratch/$1.log")
}

# Without one of its pictures in the moved prefix the program misses it: so the content it reads
# is the moved prefix's, not a folder it remembers from its build.
mv "$prefix/share/lumigrid/loading.png" "$scratch/loading.png"
run_moved without || { cat "$scratch/without.log" >&2; fail "the moved program failed"; }
grep -q 'not found.*loading\.png' "$scratch/without.log" ||
  fail "a picture taken out of the moved prefix was still found"
mv "$scratch/loading.png" "$prefix/share/lumigrid/loading.png"

run_moved with || { cat "$scratch/with.log" >&2; fail "the moved program failed"; }
if grep -Ei 'not found|cannot (read|open|load)' "$scratch/with.log"; then
  fail "the moved program missed some of its content"
fi
# A loading screen drawn without its pictures is nearly one colour: a PNG of a few kilobytes. The
# drawn screen is far larger.
shot_size=$(stat -c %s "$scratch/with.png")
(( shot_size > 20000 )) || fail "the screenshot is $shot_size bytes: the content was not drawn"
echo "ok: $prefix/bin/lumigrid ran on its moved content"
