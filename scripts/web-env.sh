# Sourced by the browser build's scripts: Debian's Emscripten with a writable cache of its own.
# Debian's shared cache is frozen (read only), so the compiler gets a configuration whose cache is
# a copy of it that it may add to, kept beside the libraries (LUMIGRID_WEB_CACHE) or in the build.
em_state=${LUMIGRID_WEB_CACHE:-${HOME:-/nonexistent}/.cache/lumigrid/web-libs}
mkdir -p "$em_state" 2>/dev/null && [[ -w "$em_state" ]] || em_state=$root/build-web-libs
em_state=$em_state/emscripten-$(dpkg-query -W -f='${Version}' emscripten)
if [[ ! -f "$em_state/config" ]]; then
  mkdir -p "$em_state"
  rm -rf "$em_state/cache"
  cp -a /usr/share/emscripten/cache "$em_state/cache.tmp" && mv "$em_state/cache.tmp" "$em_state/cache"
  sed -e '/^FROZEN_CACHE/d' /usr/share/emscripten/.emscripten >"$em_state/config.tmp"
  printf '\nCACHE = %s\n' "'$em_state/cache'" >>"$em_state/config.tmp"
  mv "$em_state/config.tmp" "$em_state/config"
fi
export EM_CONFIG=$em_state/config
export NODE_PATH=/usr/share/nodejs
