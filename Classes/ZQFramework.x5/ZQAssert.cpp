#include "ZQFramework.x5/ZQAssert.h"

#include <cstring>

#include "engine/log.h"

namespace {

// Only the file's own name: a build folder's path says nothing to the reader of a log.
const char* baseName(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash ? slash + 1 : path;
}

}  // namespace

void ZQReportAssert(const char* message, const char* file, const char* function, int line) {
  engine::log("Assert failed: %s", message ? message : "");
  engine::log("E/ZQFramework: assertion in %s, function %s, line %d", baseName(file ? file : ""),
              function ? function : "", line);
}
