#include "engine/gl_driver_pin.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <initializer_list>
#endif

namespace engine {

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
namespace {

const char* baseName(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash ? slash + 1 : path;
}

// Mesa's drivers: the DRI modules such as swrast_dri.so, or the gallium library of newer Mesa.
bool isGlDriver(const char* path) {
  const char* name = baseName(path);
  return std::strstr(name, "_dri.so") != nullptr || std::strncmp(name, "libgallium", 10) == 0;
}

// The GL stack below SDL: the loaders SDL opens (libEGL, libGL and their vendor libraries),
// Mesa's dispatch library and its drivers.
bool isGlModule(const char* path) {
  const char* name = baseName(path);
  for (const char* prefix : {"libEGL", "libGL", "libglapi"}) {
    if (std::strncmp(name, prefix, std::strlen(prefix)) == 0) return true;
  }
  return isGlDriver(path);
}

// Counts the drivers it pinned.
int pinIfGlModule(dl_phdr_info* info, size_t, void* drivers) {
  if (info->dlpi_name == nullptr || !isGlModule(info->dlpi_name)) return 0;
  // RTLD_NOLOAD: take another reference to the loaded module only; RTLD_NODELETE: never unload.
  if (dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE) != nullptr && isGlDriver(info->dlpi_name)) {
    ++*static_cast<int*>(drivers);
  }
  return 0;
}

}  // namespace

void pinGlDriver() {
  static bool done = false;
  if (done) return;
  int drivers = 0;
  dl_iterate_phdr(pinIfGlModule, &drivers);
  if (drivers > 0) done = true;  // no driver found yet (a software renderer): try at the next GL start
}
#else
void pinGlDriver() {}
#endif

}  // namespace engine
