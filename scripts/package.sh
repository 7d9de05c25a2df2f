#!/usr/bin/env bash
# Builds the Debian package of the game from the release build and prints its path on the last
# line: scripts/package.sh [--from BUILD] [OUT_DIR] (default build/package). --from packages a
# build folder that is already built instead of building the release (the tests do).
#
# The files are the build's `cmake --install --component debian` into /usr: the program in
# /usr/games, its library in /usr/lib/lumigrid, the content in /usr/share/games/lumigrid, the
# menu entry, icons, AppStream file, manual page and documents. What debhelper would do to them is
# done here, with the Debian tools it calls: stripped binaries, a compressed manual page, the
# copyright file and the changelog in /usr/share/doc/lumigrid, the dependencies that
# dpkg-shlibdeps reads from what the program and its library link, and the control file of
# dpkg-gencontrol from packaging/debian/ (control, changelog, copyright).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
fail() { echo "package.sh: $*" >&2; exit 1; }

if [[ ${1:-} == --from ]]; then
  build=$(realpath "$2")
  shift 2
else
  build=$root/$(scripts/build.sh release)
fi
out=$(realpath -m "${1:-$build/package}")
work=$(mktemp -d "${TMPDIR:-/tmp}/lumigrid-package-XXXXXX")
trap 'rm -rf "$work"' EXIT

# dpkg's tools read the package's debian/ folder from the folder they run in.
mkdir -p "$work/debian"
cp packaging/debian/control packaging/debian/changelog packaging/debian/copyright "$work/debian/"
cd "$work"
version=$(dpkg-parsechangelog -S Version)
upstream=${version%-*}

# The changelog's top entry is this release: the version the program reports and its day.
program_version=$("$build/desktop/lumigrid" --version)
[[ $program_version == "lumigrid $upstream" ]] ||
  fail "packaging/debian/changelog is at $version, the program says \"$program_version\""
metainfo=$(ls "$build"/desktop/*.metainfo.xml)
release_day=$(sed -n 's/.*<release version="[^"]*" date="\([0-9-]*\)".*/\1/p' "$metainfo")
changelog_day=$(date -u -d "$(dpkg-parsechangelog -S Date)" +%F)
[[ $release_day == "$changelog_day" ]] ||
  fail "packaging/debian/changelog is dated $changelog_day, the release $release_day"

stage=$work/debian/lumigrid
DESTDIR=$stage cmake --install "$build" --prefix /usr --component debian >"$work/install.log" ||
  { cat "$work/install.log" >&2; fail "cmake --install failed"; }
program=$stage/usr/games/lumigrid
library=$stage/usr/lib/lumigrid/liblumigrid.so
[[ -x $program && -f $library ]] || fail "the install left no usr/games/lumigrid and its library"

# As dh_strip, dh_compress, dh_installdocs, dh_installchangelogs and dh_fixperms would.
strip --strip-unneeded --remove-section=.comment --remove-section=.note "$program" "$library"
gzip -9n "$stage/usr/share/man/man6/lumigrid.6"
doc=$stage/usr/share/doc/lumigrid
install -d "$doc"
install -m 644 debian/copyright "$doc/copyright"
gzip -9n -c debian/changelog >"$doc/changelog.Debian.gz"
find "$stage" -type d -exec chmod 755 {} +
find "$stage" -type f -exec chmod 644 {} +
chmod 755 "$program"

# dpkg-shlibdeps knows the package's own files (the library the program loads by its $ORIGIN
# search path) by the DEBIAN folder of the package's tree and by paths under debian/.
install -d -m 755 "$stage/DEBIAN"
dpkg-shlibdeps -edebian/lumigrid/usr/games/lumigrid -edebian/lumigrid/usr/lib/lumigrid/liblumigrid.so
homepage=$(sed -n 's/^LUMIGRID_HOMEPAGE:STRING=//p' "$build/CMakeCache.txt")
dpkg-gencontrol -plumigrid -P"$stage" -Vlumigrid:Homepage="$homepage"
(cd "$stage" && find usr -type f -print0 | sort -z | xargs -0 md5sum) \
  >"$stage/DEBIAN/md5sums"
chmod 644 "$stage/DEBIAN/md5sums"

mkdir -p "$out"
deb=$out/lumigrid_${version}_$(dpkg-architecture -qDEB_HOST_ARCH).deb
dpkg-deb --root-owner-group -Zxz --build "$stage" "$deb" >/dev/null
echo "$deb"
