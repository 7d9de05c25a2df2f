// Linked into every fuzz target: the code under test logs every bad input it meets, which is
// what it should do in the game and only noise (and slowness) here.
#include <string>

#include "engine/log.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  (void)argc;
  (void)argv;
  engine::setLogSink([](const std::string&) {});
  return 0;
}
