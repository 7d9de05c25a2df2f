#!/usr/bin/env bash
# moved_prefix_test.sh BUILD: installs BUILD into a scratch prefix, moves the prefix, and runs the
# moved program headless with no --resources: it must find its content in the moved prefix and
# draw the loading screen. Also checks the menu entry, the icon sizes, the manual page and the
# AppStream file are in their places.
set -euo pipefail
build=$1
scratch=$(mktemp -d "${TMPDIR:-/tmp}/lumigrid-install-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
source "$(dirname "$0")/installed_run.sh"

cmake --install "$build" --prefix "$scratch/first" >"$scratch/install.log" || {
  cat "$scratch/install.log" >&2; fail "cmake --install failed"; }
mv "$scratch/first" "$scratch/moved"
prefix=$scratch/moved

[[ -x $prefix/bin/lumigrid ]] || fail "no bin/lumigrid"
[[ -f $prefix/share/lumigrid/loading.plhs ]] || fail "no content in share/lumigrid"
desktop_file=$prefix/share/applications/lumigrid.desktop
grep -qx 'Exec=lumigrid' "$desktop_file" || fail "the menu entry does not start lumigrid"
grep -qx 'Icon=lumigrid' "$desktop_file" || fail "the menu entry names no icon"
[[ -f $prefix/share/man/man6/lumigrid.6 ]] || fail "no manual page in share/man/man6"
ls "$prefix"/share/metainfo/*.metainfo.xml >/dev/null || fail "no AppStream file in share/metainfo"
for size in 16 22 24 32 48 64 128 256 512; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/lumigrid.png
  [[ -f $icon ]] || fail "no ${size}x${size} icon"
  # PNG width and height are the big-endian words at bytes 16 and 20.
  read -r w h < <(od -An -tu1 -j16 -N8 "$icon" | awk '{print $3*256+$4, $7*256+$8}')
  [[ $w == "$size" && $h == "$size" ]] || fail "the ${size}x${size} icon is $w x $h"
done

# Its content is the moved prefix's, not a folder it remembers from its build.
check_own_content "$prefix/bin/lumigrid" "$prefix/share/lumigrid" "$scratch"
run_installed "$prefix/bin/lumigrid" "$scratch" with || { cat "$scratch/with.log" >&2; fail "the moved program failed"; }
check_drew "$scratch" with
echo "ok: $prefix/bin/lumigrid ran on its moved content"
