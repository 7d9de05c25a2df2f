#pragma once

namespace engine {

// Keeps the GL driver (and the GL loaders above it) that the first GL renderer loaded in memory for the rest of the process.
// Mesa's driver holds caches for the life of the process; when the last GL renderer closes,
// SDL unloads it, and a later renderer pays its start (LLVM included) again, while a leak checker
// sees the caches in a module that is gone and cannot name it. Call after a GL renderer started;
// later calls do nothing. Elsewhere than Linux it does nothing.
void pinGlDriver();

}  // namespace engine
