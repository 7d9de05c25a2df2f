// A window on an X display drawn by GL in software (an Xvfb of the test's own, Mesa's llvmpipe)
// draws each frame only where it changed and shows only that: what the X server then holds for
// the window must be, pixel for pixel, the whole drawing of the same frame. The engine showcase
// runs for a few seconds at 1/60 s frames (turning, fading and tinted sprites, an animation, a
// clipped row, a radial progress, labels, particles).
//
// SDL cannot change its video driver once the test program has started it, so the test runs this
// program again under the Xvfb with only the part that opens the window.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "desktop/engine_showcase_scene.h"
#include "desktop/window_host.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/sdl_renderer.h"

// Last: X's macros (None, Bool, ...) would replace names in the headers above.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "support/own_xvfb.h"

namespace {

constexpr const char* kChildVariable = "LUMIGRID_TEST_X_WINDOW";
constexpr int kWidth = 640, kHeight = 960;

// What the X server holds for the window, as RGB rows from the top; empty when it cannot be read.
std::vector<unsigned char> windowPixels(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
  Display* display = info.info.x11.display;
  XSync(display, False);
  XImage* image = XGetImage(display, info.info.x11.window, 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
  if (!image) return {};
  std::vector<unsigned char> rgb;
  rgb.reserve(static_cast<std::size_t>(kWidth) * kHeight * 3);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const unsigned long p = XGetPixel(image, x, y);
      rgb.push_back(static_cast<unsigned char>((p & image->red_mask) >> 16));
      rgb.push_back(static_cast<unsigned char>((p & image->green_mask) >> 8));
      rgb.push_back(static_cast<unsigned char>(p & image->blue_mask));
    }
  }
  XDestroyImage(image);
  return rgb;
}

// The first pixel where `shown` (RGB) and `drawn` (RGBA) differ, as "(x, y)"; empty when none.
std::string firstDifference(const std::vector<unsigned char>& shown, const engine::PixelImage& drawn) {
  for (int i = 0; i < kWidth * kHeight; ++i) {
    for (int c = 0; c < 3; ++c) {
      if (shown[static_cast<std::size_t>(i) * 3 + c] != drawn.rgba[static_cast<std::size_t>(i) * 4 + c]) {
        return "(" + std::to_string(i % kWidth) + ", " + std::to_string(i / kWidth) + ")";
      }
    }
  }
  return "";
}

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
    const std::vector<unsigned char> pixels = windowPixels(window);
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(kWidth) * kHeight * 3) << "the window cannot be read";
    director->setRenderer(whole.get());
    director->drawScene();
    const engine::PixelImage image = whole->readPixels();
    director->setRenderer(shown);
    ASSERT_EQ(firstDifference(pixels, image), "") << "frame " << frame << " shows other pixels than its whole drawing";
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
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  setenv(kChildVariable, "1", 1);
  setenv("DISPLAY", xvfb.display().c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  const pid_t child = fork();
  if (child == 0) {
    execl(self.c_str(), self.c_str(), "--gtest_filter=WindowInX.ChildShowsEveryFrameAsItsWholeDrawing",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  unsetenv(kChildVariable);
  unsetenv("DISPLAY");
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  int status = 0;
  waitpid(child, &status, 0);
  xvfb.stop();
  ASSERT_TRUE(WIFEXITED(status)) << "the window's part ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the window's part failed (its output is above)";
}

}  // namespace
