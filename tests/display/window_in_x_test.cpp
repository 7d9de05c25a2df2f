// A window on an X display drawn by GL in software (an Xvfb of the test's own, Mesa's llvmpipe)
// draws each frame only where it changed and shows only that: what the X server then holds for
// the window must be, pixel for pixel, the whole drawing of the same frame. The engine showcase
// runs for a few seconds at 1/60 s frames (turning, fading and tinted sprites, an animation, a
// clipped row, a radial progress, labels, particles).
//
// SDL cannot change its video driver once the test program has started it, so the test runs this
// program again under the Xvfb with only the part that opens the window.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "desktop/engine_showcase_scene.h"
#include "desktop/window_host.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/sdl_renderer.h"
#include "support/own_xvfb.h"
#include "x_test_display.h"

namespace {

constexpr const char* kChildVariable = "LUMIGRID_TEST_X_WINDOW";
constexpr int kWidth = 640, kHeight = 960;

// The part run under the Xvfb.
TEST(WindowInX, ChildShowsEveryFrameAsItsWholeDrawing) {
  if (!std::getenv(kChildVariable)) GTEST_SKIP() << "run by WindowInX.ShowsOnlyChangesAndEveryFrameIsWhole";
  engine::Director* director = engine::Director::sharedDirector();
  director->reset();
  director->setDesignResolutionSize(320, 480);
  director->setContentScaleFactor(2);
  engine::FileUtils::sharedFileUtils()->setSearchPaths({LUMIGRID_RESOURCES_DIR});
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
  SDL_Window* window = SDL_CreateWindow("test", 0, 0, kWidth, kHeight, 0);
  ASSERT_TRUE(window) << SDL_GetError();
  std::unique_ptr<host::WindowHost> host = host::WindowHost::adopt(window);
  ASSERT_TRUE(host);
  engine::SdlRenderer* shown = host->renderer();
  ASSERT_TRUE(shown->showsOnlyChanges()) << "GL in software on X shows only what changed";
  std::unique_ptr<engine::SdlRenderer> whole = engine::SdlRenderer::createOffscreen(kWidth, kHeight);
  ASSERT_TRUE(whole);

  director->runWithScene(host::EngineShowcaseScene::create());
  long long drawn = 0;
  for (int frame = 1; frame <= 240; ++frame) {
    director->mainLoop(1.0f / 60);
    shown->present();
    drawn += shown->lastFrameDrawnPixels();
    if (frame % 4 != 0 && frame > 8) continue;
    const std::vector<unsigned char> pixels = xtest::windowPixels(window, kWidth, kHeight);
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(kWidth) * kHeight * 3) << "the window cannot be read";
    director->setRenderer(whole.get());
    director->drawScene();
    const engine::PixelImage image = whole->readPixels();
    director->setRenderer(shown);
    ASSERT_EQ(xtest::firstDifference(pixels, image), "") << "frame " << frame << " shows other pixels than its whole drawing";
  }
  EXPECT_LT(drawn, 240LL * kWidth * kHeight / 2) << "the frames were drawn whole";
  director->setRenderer(nullptr);
  director->reset();
  whole.reset();
  host.reset();
}

TEST(WindowInX, ShowsOnlyChangesAndEveryFrameIsWhole) {
  if (std::getenv(kChildVariable)) GTEST_SKIP() << "the child part runs alone";
  if (!std::filesystem::exists("/usr/bin/Xvfb")) GTEST_SKIP() << "no Xvfb (scripts/setup.sh installs xvfb)";
  OwnXvfb xvfb;
  ASSERT_TRUE(xvfb.start()) << xvfb.why();
  EXPECT_EQ(xtest::runChildTest("WindowInX.ChildShowsEveryFrameAsItsWholeDrawing", kChildVariable, xvfb.display()), "");
}

}  // namespace
