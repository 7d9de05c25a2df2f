// The game's window on a real X display (an Xvfb of the test's own, GL in software) made larger,
// smaller, 1 pixel off the design's multiple, fullscreen and back: the game goes on, and what the
// X server holds for the window is, pixel for pixel, the whole drawing of the frame at the
// window's new size - the back buffer that keeps the frame of the partial redraw follows the
// window. Ctrl+Q then ends the window's run with status 0. Run with and without the server's
// shared-memory extension, through which Mesa shows the back buffer where it is there.
//
// The part with the window runs in this program started again under the Xvfb (SDL cannot change
// its video driver once started): the real host pieces, the display and the game plug-ins.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "desktop/display_plugin.h"
#include "desktop/game_plugin.h"
#include "desktop/host_session.h"
#include "desktop/window_host.h"
#include "engine/director.h"
#include "engine/sdl_renderer.h"
#include "support/own_xvfb.h"
#include "x_test_display.h"

namespace {

constexpr const char* kChildVariable = "LUMIGRID_TEST_X_RESIZE";
constexpr double kDeadlineSeconds = 20;

class WindowResizeInXChild : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv(kChildVariable)) GTEST_SKIP() << "run by WindowResizeInX.*";
    std::string pattern = testing::TempDir() + "lumigrid_resize_XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    host::HostOptions options;
    options.dataDir = folder_;
    options.resourcesDir = LUMIGRID_RESOURCES_DIR;
    options.seed = 3;
    session_ = std::make_unique<host::HostSession>(options, host::InputScript{});
    ASSERT_TRUE(session_->setUp()) << session_->error();
    ASSERT_TRUE(display_.attach(*session_));
    ASSERT_TRUE(game_.attach(*session_));
    ASSERT_TRUE(session_->launch()) << session_->error();
    window_ = display_.window();
    ASSERT_TRUE(window_) << "no window opened on " << std::getenv("DISPLAY");
    ASSERT_TRUE(window_->renderer()->showsOnlyChanges()) << "GL in software on X shows only what changed";
    // X reads back only what lies on the screen: the window grows from the screen's corner. With
    // no window manager the focus follows the pointer, which goes where the window is at every
    // size, as a player's would: the game runs in the foreground.
    SDL_SetWindowPosition(window_->window(), 0, 0);
    SDL_WarpMouseInWindow(window_->window(), 100, 100);
    ASSERT_TRUE(waitFor([&] { return SDL_GetKeyboardFocus() == window_->window() && !session_->inBackground(); }))
        << "the window never had the focus";
  }
  void TearDown() override {
    session_.reset();
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }

  // Hands the window's pending events to the host, as its loop does.
  void pump() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) window_->handle(event, *session_);
  }

  // Pumps the window's events until `done`; false at the deadline.
  template <class Done>
  bool waitFor(Done done) {
    const Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(kDeadlineSeconds * 1000);
    while (SDL_GetTicks64() < end) {
      pump();
      if (done()) return true;
      SDL_Delay(5);
    }
    return false;
  }
  // Until the game's frame is `width` x `height`.
  bool waitForFrame(int width, int height) {
    return waitFor([&] {
      const engine::Size frame = engine::Director::sharedDirector()->getFrameSize();
      return frame.width == width && frame.height == height;
    });
  }

  // Runs `count` frames as the window's loop does, presenting each, and compares what the window
  // shows after every fifth with a whole drawing of that frame at the window's size.
  void runAndCompare(int count, const std::string& what) {
    engine::Director* director = engine::Director::sharedDirector();
    engine::SdlRenderer* shown = window_->renderer();
    for (int frame = 1; frame <= count; ++frame) {
      pump();
      ASSERT_TRUE(session_->runFrame(1.0f / 60)) << what << ": the run ended";
      if (session_->lastFrameDrawn()) shown->present();
      if (frame % 5 != 0) continue;
      const int width = shown->outputWidth(), height = shown->outputHeight();
      ASSERT_EQ(xtest::windowSize(window_->window()), std::make_pair(width, height))
          << what << ": the game draws a frame of another size than the window's";
      const std::vector<unsigned char> pixels = xtest::windowPixels(window_->window(), width, height);
      // The same frame drawn whole into the window's back buffer (not shown) and read back: at a
      // size that is no whole multiple of the design, a frame texture offscreen would round the
      // stretched art's edges the other way up.
      shown->redrawNextFrame();
      director->drawScene();
      ASSERT_EQ(xtest::firstDifference(pixels, shown->readPixels()), "")
          << what << ", frame " << frame << ": the window (" << width << " x " << height
          << ") shows other pixels than the whole drawing";
    }
  }

  void resizeTo(int width, int height) {
    SDL_SetWindowSize(window_->window(), width, height);
    ASSERT_TRUE(waitForFrame(width, height)) << "the window did not become " << width << " x " << height;
    runAndCompare(20, std::to_string(width) + " x " + std::to_string(height));
  }

  void pressF11() {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F11;
    window_->handle(key, *session_);
  }

  std::string folder_;
  host::DisplayPlugin display_;
  host::GamePlugin game_;
  std::unique_ptr<host::HostSession> session_;
  host::WindowHost* window_ = nullptr;  // the display plug-in's
};

TEST_F(WindowResizeInXChild, KeepsDrawingRightThroughEverySizeAndQuitsOnCtrlQ) {
  runAndCompare(150, "640 x 960, the main menu");  // the loading screen, then the menu's stars
  for (const auto& [w, h] : std::vector<std::pair<int, int>>{{700, 1000}, {500, 700}, {641, 961}, {640, 960}}) {
    resizeTo(w, h);
    if (HasFatalFailure()) return;
  }
  // Without a window manager the window keeps its size in "fullscreen" (SDL takes it for the
  // desktop's): the game is drawn at the size the window has.
  for (const char* what : {"fullscreen", "back from fullscreen"}) {
    pressF11();
    const auto [w, h] = xtest::windowSize(window_->window());
    ASSERT_TRUE(waitForFrame(w, h)) << what;
    runAndCompare(20, what);
    if (HasFatalFailure()) return;
  }
  int w = 0, h = 0;
  SDL_GetWindowSize(window_->window(), &w, &h);
  EXPECT_EQ(std::make_pair(w, h), std::make_pair(640, 960)) << "SDL knows the window's size again";

  SDL_Event quit{};
  quit.type = SDL_KEYDOWN;
  quit.key.keysym.sym = SDLK_q;
  quit.key.keysym.mod = KMOD_LCTRL;
  ASSERT_EQ(SDL_PushEvent(&quit), 1);
  EXPECT_EQ(window_->run(*session_), 0);
  EXPECT_TRUE(session_->finished());
}

class WindowResizeInX : public ::testing::TestWithParam<bool> {};

TEST_P(WindowResizeInX, TheGameGoesOnDrawingRightThroughResizesAndFullscreen) {
  if (std::getenv(kChildVariable)) GTEST_SKIP() << "the child part runs alone";
  if (!std::filesystem::exists("/usr/bin/Xvfb")) GTEST_SKIP() << "no Xvfb (scripts/setup.sh installs xvfb)";
  const bool sharedMemory = GetParam();
  OwnXvfb xvfb;
  ASSERT_TRUE(xvfb.start(sharedMemory ? std::vector<std::string>{} : std::vector<std::string>{"-extension", "MIT-SHM"}))
      << xvfb.why();
  EXPECT_EQ(xtest::runChildTest("WindowResizeInXChild.*", kChildVariable, xvfb.display()), "");
}

INSTANTIATE_TEST_SUITE_P(SharedMemory, WindowResizeInX, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "WithMitShm" : "WithoutMitShm"; });

}  // namespace
