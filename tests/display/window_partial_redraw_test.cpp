// A window whose GL cannot show parts of its back buffer keeps its frame in a texture of its own
// size, draws each frame only where it changed and copies the whole frame when presenting. What
// it keeps must be, byte for byte, the whole drawing of each frame - also after the window was
// made larger, when the kept frame is made again at the new size. The window is one of SDL's
// offscreen driver; the scene is the engine showcase.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "desktop/engine_showcase_scene.h"
#include "desktop/window_host.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/sdl_renderer.h"

namespace {

class WindowPartialRedraw : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Director* director = engine::Director::sharedDirector();
    director->reset();
    director->setDesignResolutionSize(320, 480);
    director->setContentScaleFactor(2);
    engine::FileUtils::sharedFileUtils()->setSearchPaths({LUMIGRID_RESOURCES_DIR});
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window_ = SDL_CreateWindow("test", 0, 0, 640, 960, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    ASSERT_TRUE(window_) << SDL_GetError();
    host_ = host::WindowHost::adopt(window_);
    ASSERT_TRUE(host_);
    director->runWithScene(host::EngineShowcaseScene::create());
  }
  void TearDown() override {
    engine::Director::sharedDirector()->setRenderer(nullptr);
    engine::Director::sharedDirector()->reset();
    host_.reset();
    engine::FileUtils::sharedFileUtils()->reset();
  }

  // Runs `count` frames, presenting each, and compares every fourth with a whole drawing of the
  // frame's size; returns the share of the frames' pixels drawn.
  double runAndCompare(int count) {
    engine::Director* director = engine::Director::sharedDirector();
    engine::SdlRenderer* window = host_->renderer();
    long long drawn = 0, pixels = 0;
    for (int frame = 1; frame <= count; ++frame) {
      director->mainLoop(1.0f / 60);
      drawn += window->lastFrameDrawnPixels();
      pixels += static_cast<long long>(window->outputWidth()) * window->outputHeight();
      if (frame % 4 == 0) {
        const engine::PixelImage kept = window->readPixels();
        std::unique_ptr<engine::SdlRenderer> whole =
            engine::SdlRenderer::createOffscreen(window->outputWidth(), window->outputHeight());
        director->setRenderer(whole.get());
        director->drawScene();
        const engine::PixelImage image = whole->readPixels();
        director->setRenderer(window);
        EXPECT_EQ(kept.width, image.width);
        EXPECT_TRUE(kept.rgba == image.rgba) << "frame " << frame << " of " << kept.width << " x " << kept.height
                                             << " differs from its whole drawing";
        if (HasFailure()) return 1;
      }
      window->present();
    }
    return static_cast<double>(drawn) / static_cast<double>(pixels);
  }

  SDL_Window* window_ = nullptr;  // owned by the host
  std::unique_ptr<host::WindowHost> host_;
};

TEST_F(WindowPartialRedraw, KeepsEachFrameAsItsWholeDrawingAlsoAfterAResize) {
  EXPECT_LT(runAndCompare(120), 0.5) << "the frames were drawn whole";
  // Resized between a frame's drawing and its presenting (the kept frame is still the target);
  // then what the host does when the window reports its new size.
  engine::Director::sharedDirector()->mainLoop(1.0f / 60);
  SDL_SetWindowSize(window_, 720, 1080);
  ASSERT_EQ(host_->renderer()->outputWidth(), 720);
  host_->renderer()->present();
  engine::Director::sharedDirector()->setFrameSize(720, 1080);
  host_->renderer()->redrawNextFrame();
  EXPECT_LT(runAndCompare(60), 0.5);
}

}  // namespace
