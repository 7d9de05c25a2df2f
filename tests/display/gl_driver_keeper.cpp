// Mesa's GL driver keeps caches for the life of the process; when the last GL renderer of a test
// closes, the driver is unloaded and LeakSanitizer reports those caches as leaks of an unknown
// module. One small offscreen renderer, made before the first test and kept to the end of the
// process, keeps the driver and its caches reachable, so sanitizer runs report only our leaks.
#include <gtest/gtest.h>

#include "engine/sdl_renderer.h"

namespace {

engine::SdlRenderer* keeper = nullptr;  // never freed: see above

class GlDriverKeeper : public ::testing::Environment {
 public:
  void SetUp() override {
    if (!keeper) keeper = engine::SdlRenderer::createOffscreen(16, 16).release();
  }
};

[[maybe_unused]] ::testing::Environment* const kKeeper = ::testing::AddGlobalTestEnvironment(new GlDriverKeeper);

}  // namespace
