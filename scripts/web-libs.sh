#!/usr/bin/env bash
# Builds the libraries of the browser build with Emscripten, from Debian's own sources of the
# versions installed for the desktop build (apt-get source), and prints the folder they were
# installed into. Emscripten's own library ports download their sources, which these machines
# cannot do, so every library is built here once and reused afterwards.
#
# The folder is keyed by the library versions, the compiler and `recipe` below (raise it with any
# change to how a library is built), so a change of any of them builds afresh. It lives in LUMIGRID_WEB_CACHE (default ~/.cache/lumigrid/web-libs),
# which survives a fresh clone of the repository; where that cannot be written, in
# build-web-libs/ of the checkout. Sources are unpacked in a scratch folder and never kept.
#
#   scripts/web-libs.sh          build when missing, print the prefix
#   scripts/web-libs.sh --key    print the cache key only
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${LUMIGRID_JOBS:-$(nproc)}
recipe=1

# Debian source package and the installed binary package whose version it must match.
libraries=(
  zlib:zlib1g-dev libpng1.6:libpng-dev freetype:libfreetype-dev mpg123:libmpg123-dev
  sqlite3:libsqlite3-dev libjsoncpp:libjsoncpp-dev box2d:libbox2d-dev libsdl2:libsdl2-dev
  libsdl2-image:libsdl2-image-dev libsdl2-mixer:libsdl2-mixer-dev libsdl2-ttf:libsdl2-ttf-dev
)

source "$root/scripts/web-env.sh"

# The source versions to try for an installed package: the very one first, then the other Debian
# revisions of the same upstream release, newest first (a security update may have replaced the
# installed revision's source, and an index may name a revision its mirror does not have yet).
upstream() { local v=${1#*:}; echo "${v%-*}"; }
source_candidates() {
  local src=$1 installed=$2 available
  available=$(apt-cache showsrc "$src" 2>/dev/null | sed -n 's/^Version: //p')
  if [[ -z "$available" ]]; then
    echo "web-libs: no source package $src: scripts/setup.sh adds the deb-src entries" >&2
    return 1
  fi
  grep -xF "$installed" <<<"$available" || true
  while read -r v; do
    [[ "$v" != "$installed" && $(upstream "$v") == $(upstream "$installed") ]] && echo "$v"
  done <<<"$available" | sort -rV
}

versions=()
for entry in "${libraries[@]}"; do
  src=${entry%%:*} bin=${entry#*:}
  installed=$(dpkg-query -W -f='${source:Version}' "$bin" 2>/dev/null) || {
    echo "web-libs: $bin is not installed (scripts/setup.sh installs it)" >&2; exit 1; }
  versions+=("$src=$installed")
done
key=$( { printf '%s\n' "${versions[@]}"; emcc --version | head -1; echo "recipe $recipe"; } |
       sha256sum | cut -c1-16)
if [[ "${1:-}" == --key ]]; then echo "$key"; exit 0; fi

pick_prefix() {
  local cache=${LUMIGRID_WEB_CACHE:-${HOME:-/nonexistent}/.cache/lumigrid/web-libs}
  if mkdir -p "$cache" 2>/dev/null && [[ -w "$cache" ]]; then
    echo "$cache/$key"
  else
    echo "$root/build-web-libs/$key"
  fi
}
prefix=$(pick_prefix)
if [[ -f "$prefix/.complete" ]]; then echo "$prefix"; exit 0; fi

# A library finished earlier (a build stopped half way) is kept: each has its stamp.
echo "web-libs: building ${#versions[@]} libraries into $prefix" >&2
mkdir -p "$prefix/logs"
work=$(mktemp -d "${TMPDIR:-/tmp}/lumigrid-web-libs.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Some mirrors lack the upstream tarball's detached signature (".orig.tar.*.asc") that a .dsc
# lists, and apt-get source then stops after fetching everything else. The .dsc itself was checked
# by apt against the archive's signed index, so the tarballs are checked here against the .dsc's
# SHA-256 sums, and the package is unpacked (patches applied) from a copy that leaves the missing
# signature out.
unpack_without_upstream_signature() {
  local dsc
  dsc=$(ls ./*.dsc 2>/dev/null | head -1)
  [[ -n "$dsc" ]] || return 1
  local listed
  listed=$(awk '/^Checksums-Sha256:/ {on=1; next} /^[^ ]/ {on=0} on {print $1 "  " $3}' "$dsc")
  grep -v '\.asc$' <<<"$listed" | sha256sum --check --quiet >>"$log" 2>&1 || return 1
  grep -q '\.asc$' <<<"$listed" || return 1
  grep -v '\.orig\.tar\.[a-z0-9]*\.asc$' "$dsc" >unsigned.dsc
  echo "web-libs: $dsc: unpacking without the upstream signature the mirror lacks" >>"$log"
  dpkg-source --no-check -x unsigned.dsc >>"$log" 2>&1
}

# Unpacks one source package (with Debian's patches applied) into $work/$src and says which
# version it got in $work/$src.version.
unpack() {
  local src=$1 installed=$2 version
  for version in $(source_candidates "$src" "$installed"); do
    rm -rf "$work/$src" && mkdir -p "$work/$src"
    if (cd "$work/$src" && { apt-get source -qq "$src=$version" >>"$log" 2>&1 ||
                             unpack_without_upstream_signature; }); then
      echo "$version" >"$work/$src.version"
      return 0
    fi
  done
  echo "web-libs: no source of $src $(upstream "$installed") could be fetched (see $log)" >&2
  return 1
}

common_cflags="-O2 -fexceptions"
cmake_lib() {
  local dir=$1; shift
  emcmake cmake -S "$dir" -B "$dir/web-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_C_FLAGS="$common_cflags" -DCMAKE_CXX_FLAGS="$common_cflags" \
    "$@" >>"$log" 2>&1
  cmake --build "$dir/web-build" -j "$jobs" >>"$log" 2>&1
  cmake --install "$dir/web-build" >>"$log" 2>&1
}

build_zlib() {
  (cd "$1" && CFLAGS="$common_cflags" emconfigure ./configure --static --prefix="$prefix" &&
   emmake make -j "$jobs" libz.a && emmake make install) >>"$log" 2>&1
}
build_libpng1_6() {
  cmake_lib "$1" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DZLIB_ROOT="$prefix"
}
build_freetype() {
  cmake_lib "$1" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON \
    -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON -DZLIB_ROOT="$prefix"
}
build_mpg123() {
  (cd "$1" && CFLAGS="$common_cflags" emconfigure ./configure --prefix="$prefix" --host=wasm32 \
     --disable-shared --enable-static --with-cpu=generic_fpu --disable-components --enable-libmpg123 \
     --disable-modules &&
   emmake make -j "$jobs" && emmake make install) >>"$log" 2>&1
}
# Debian ships SQLite's plain source tree: its configure and make write the one-file
# amalgamation, which is compiled as a static library. Without write-ahead logging a finished
# save is the one database file, which is what the browser's file sync copies whole.
build_sqlite3() {
  (cd "$1" && ./configure --disable-tcl >/dev/null && make sqlite3.c &&
   emcc $common_cflags -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_WAL \
     -c sqlite3.c -o sqlite3.o &&
   emar rcs libsqlite3.a sqlite3.o &&
   install -D -m 644 libsqlite3.a "$prefix/lib/libsqlite3.a" &&
   install -D -m 644 sqlite3.h "$prefix/include/sqlite3.h" &&
   install -D -m 644 sqlite3ext.h "$prefix/include/sqlite3ext.h") >>"$log" 2>&1
}
build_libjsoncpp() {
  cmake_lib "$1" -DJSONCPP_WITH_TESTS=OFF -DJSONCPP_WITH_POST_BUILD_UNITTEST=OFF \
    -DBUILD_STATIC_LIBS=ON -DBUILD_OBJECT_LIBS=OFF -DJSONCPP_WITH_PKGCONFIG_SUPPORT=OFF
}
build_box2d() {
  cmake_lib "$1" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
}
build_libsdl2() {
  cmake_lib "$1" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
}
build_libsdl2_image() {
  cmake_lib "$1" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_AVIF=OFF \
    -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF
}
build_libsdl2_mixer() {
  cmake_lib "$1" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_MPG123=ON -DSDL2MIXER_MP3_DRMP3=OFF -DSDL2MIXER_FLAC=OFF \
    -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF \
    -DSDL2MIXER_WAVE=ON
}
build_libsdl2_ttf() {
  cmake_lib "$1" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
}

# One library: unpack, build, install, stamp. Its output goes to logs/<source>.log.
build_one() {
  local src=$1 installed=$2
  [[ -f "$prefix/logs/$src.done" ]] && return 0
  local log=$prefix/logs/$src.log
  : >"$log"
  unpack "$src" "$installed" || return 1
  local dir
  dir=$(find "$work/$src" -mindepth 1 -maxdepth 1 -type d | head -1)
  echo "web-libs: $src $(cat "$work/$src.version")" >&2
  "build_${src//[-.]/_}" "$dir" || { echo "web-libs: building $src failed (see $log)" >&2; return 1; }
  cat "$work/$src.version" >"$prefix/logs/$src.done"
  rm -rf "${work:?}/$src"
}

installed_version() {
  local entry
  for entry in "${versions[@]}"; do [[ ${entry%%=*} == "$1" ]] && echo "${entry#*=}"; done
}

# The libraries of one stage are built side by side; a stage needs the ones before it. SDL2's
# configure step is the longest, so libpng and FreeType (which need only zlib) build beside it.
build_stage() {
  local src pids=() failed=0
  for src in "$@"; do
    build_one "$src" "$(installed_version "$src")" &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
  return $failed
}
build_stage zlib &&
  build_stage libsdl2 libpng1.6 freetype mpg123 sqlite3 libjsoncpp box2d &&
  build_stage libsdl2-image libsdl2-mixer libsdl2-ttf || exit 1

for entry in "${versions[@]}"; do
  echo "${entry%%=*} $(cat "$prefix/logs/${entry%%=*}.done")"
done >"$prefix/versions.txt"
touch "$prefix/.complete"
echo "$prefix"
