#!/usr/bin/env bash
# debian_package_test.sh SOURCE BUILD: packages BUILD with scripts/package.sh and checks the
# package as a distribution would: lintian finds no error and no warning but the two explained
# below; unpacked with dpkg-deb -x, its menu entry passes desktop-file-validate, its AppStream file
# appstreamcli validate --no-net, its manual page the manual page test, and its program starts
# headless on the package's own content and draws.
set -euo pipefail
source_dir=$1
build=$2
here=$(dirname "$0")
scratch=$(mktemp -d "${TMPDIR:-/tmp}/lumigrid-deb-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
source "$here/installed_run.sh"

"$source_dir/scripts/package.sh" --from "$build" "$scratch/out" >"$scratch/package.log" 2>&1 ||
  { cat "$scratch/package.log" >&2; fail "scripts/package.sh failed"; }
deb=$(tail -n 1 "$scratch/package.log")
[[ $deb == *.deb && -f $deb ]] || fail "scripts/package.sh printed no package: $deb"

# The warnings left, each for a reason:
# - duplicate-font-file: the content keeps its own copy of Liberation Sans Bold (the one Debian's
#   fonts-liberation2 has), so the content folder is whole wherever the package's tree lands;
# - initial-upload-closes-no-bugs: the package is not uploaded to Debian, so no ITP bug is closed.
lintian --fail-on error,warning --suppress-tags duplicate-font-file,initial-upload-closes-no-bugs \
  "$deb" >"$scratch/lintian.log" 2>&1 || { cat "$scratch/lintian.log" >&2; fail "lintian: $deb"; }

root=$scratch/root
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/lumigrid.desktop" ||
  fail "desktop-file-validate rejects the menu entry"
metainfo=$(ls "$root"/usr/share/metainfo/*.metainfo.xml)
appstreamcli validate --no-net "$metainfo" >"$scratch/appstream.log" 2>&1 ||
  { cat "$scratch/appstream.log" >&2; fail "appstreamcli rejects $metainfo"; }
# The whole tree as a software centre reads it: the AppStream file with the menu entry it
# launches and that entry's icon.
appstreamcli validate-tree --no-net "$root" >"$scratch/appstream-tree.log" 2>&1 ||
  { cat "$scratch/appstream-tree.log" >&2; fail "appstreamcli rejects the package's tree"; }
grep -q '<launchable type="desktop-id">lumigrid.desktop</launchable>' "$metainfo" ||
  fail "the AppStream file does not launch the package's menu entry"
bash "$here/manual_page_test.sh" "$root/usr/games/lumigrid" "$root/usr/share/man/man6/lumigrid.6.gz"

check_own_content "$root/usr/games/lumigrid" "$root/usr/share/games/lumigrid" "$scratch"
run_installed "$root/usr/games/lumigrid" "$scratch" unpacked ||
  { cat "$scratch/unpacked.log" >&2; fail "the unpacked program failed"; }
check_drew "$scratch" unpacked
echo "ok: $deb passes lintian and its validators, and its program draws"
