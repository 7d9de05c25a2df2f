// Shared pieces of the rendering tests: a Director at the game's sizes (320 x 480 design points on
// a 640 x 960 frame, content scale factor 2), an SDL renderer drawing offscreen, a test atlas
// made in code, and a log catcher.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/sdl_renderer.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture.h"
#include "engine/texture_cache.h"

namespace render_test {

inline constexpr engine::Color4B kRed{255, 0, 0, 255};
inline constexpr engine::Color4B kGreen{0, 255, 0, 255};
inline constexpr engine::Color4B kBlue{0, 0, 255, 255};
inline constexpr engine::Color4B kWhite{255, 255, 255, 255};
inline constexpr engine::Color4B kBlack{0, 0, 0, 255};

// Collects every log line while alive.
class LogCatcher {
 public:
  LogCatcher() {
    previous_ = engine::setLogSink([this](const std::string& line) { lines.push_back(line); });
  }
  ~LogCatcher() { engine::setLogSink(previous_); }
  bool contains(const std::string& part) const {
    for (const std::string& line : lines) {
      if (line.find(part) != std::string::npos) return true;
    }
    return false;
  }
  std::vector<std::string> lines;

 private:
  engine::LogSink previous_;
};

// The test atlas, 128 x 64 pixels (16 x 16 points a square at factor 2):
//   "red", "green", "blue", "white": solid 32 x 32 squares along the top row;
//   "quad": 32 x 32 at (0, 32) with quadrants top-left red, top-right green, bottom-left blue,
//           bottom-right white;
//   "quadR": the same picture stored a quarter turn clockwise at (32, 32), as a rotated frame.
//   "trimmed": the red square as a trimmed frame of a 64 x 64 original, 8 px right and 8 px up.
inline engine::Texture* makeTestAtlas(const std::string& key = "test-atlas") {
  constexpr int kW = 128, kH = 64;
  std::vector<std::uint8_t> px(kW * kH * 4, 0);
  auto fill = [&](int x0, int y0, int w, int h, engine::Color4B c) {
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) {
        std::uint8_t* p = &px[(y * kW + x) * 4];
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
      }
  };
  fill(0, 0, 32, 32, kRed);
  fill(32, 0, 32, 32, kGreen);
  fill(64, 0, 32, 32, kBlue);
  fill(96, 0, 32, 32, kWhite);
  fill(0, 32, 16, 16, kRed), fill(16, 32, 16, 16, kGreen), fill(0, 48, 16, 16, kBlue), fill(16, 48, 16, 16, kWhite);
  // Turned clockwise: the picture's left column becomes the top row, read right to left.
  fill(32, 32, 16, 16, kBlue), fill(48, 32, 16, 16, kRed), fill(32, 48, 16, 16, kWhite), fill(48, 48, 16, 16, kGreen);
  engine::Texture* atlas = engine::Texture::createWithPixels(kW, kH, px.data(), key);
  atlas->setLinearFilter(false);  // exact pixels at the quadrant borders
  engine::TextureCache::sharedTextureCache()->addTexture(key, atlas);
  auto* frames = engine::SpriteFrameCache::sharedSpriteFrameCache();
  const char* names[] = {"red", "green", "blue", "white"};
  for (int i = 0; i < 4; ++i) {
    frames->addSpriteFrame(engine::SpriteFrame::createWithTexture(atlas, engine::Rect(32.0f * i, 0, 32, 32)), names[i]);
  }
  frames->addSpriteFrame(engine::SpriteFrame::createWithTexture(atlas, engine::Rect(0, 32, 32, 32)), "quad");
  frames->addSpriteFrame(engine::SpriteFrame::createWithTexture(atlas, engine::Rect(32, 32, 32, 32), true,
                                                                engine::Vec2(0, 0), engine::Size(32, 32)),
                         "quadR");
  frames->addSpriteFrame(engine::SpriteFrame::createWithTexture(atlas, engine::Rect(0, 0, 32, 32), false,
                                                                engine::Vec2(8, 8), engine::Size(64, 64)),
                         "trimmed");
  return atlas;
}

// The Director at the game's sizes with a running scene; the renderer is made by the subclass.
class DirectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    director()->reset();
    director()->setFrameSize(640, 960);
    director()->setDesignResolutionSize(320, 480);
    director()->setContentScaleFactor(2);
    engine::FileUtils::sharedFileUtils()->setSearchPaths(
        {std::string(LUMIGRID_TEST_FIXTURES_DIR) + "/render", LUMIGRID_RESOURCES_DIR});
    scene_ = engine::Scene::create();
    director()->runWithScene(scene_);
    director()->mainLoop(0);
  }
  void TearDown() override {
    director()->setRenderer(nullptr);
    director()->reset();
    engine::SpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFrames();
    engine::TextureCache::sharedTextureCache()->removeAllTextures();
    engine::FileUtils::sharedFileUtils()->reset();
  }
  static engine::Director* director() { return engine::Director::sharedDirector(); }
  engine::Scene* scene() const { return scene_; }

  engine::Scene* scene_ = nullptr;  // owned by the Director
};

enum class Backend { Gl, Software };

inline std::string backendName(const ::testing::TestParamInfo<Backend>& info) {
  return info.param == Backend::Gl ? "OffscreenGl" : "Software";
}

// Draws through a real SDL renderer and reads the frame back, on the backend of the parameter.
class PixelTest : public DirectorTest, public ::testing::WithParamInterface<Backend> {
 protected:
  void SetUp() override {
    DirectorTest::SetUp();
    renderer_ = GetParam() == Backend::Gl ? engine::SdlRenderer::createOffscreen(640, 960)
                                          : engine::SdlRenderer::createSoftware(640, 960);
    ASSERT_TRUE(renderer_);
    director()->setRenderer(renderer_.get());
    director()->setClearColor(kBlack);
    atlas_ = makeTestAtlas();
  }
  void TearDown() override {
    DirectorTest::TearDown();
    renderer_.reset();
  }

  // Draws the running scene and reads it back.
  engine::PixelImage frame() {
    director()->drawScene();
    return renderer_->readPixels();
  }
  // The pixel under a design point.
  static engine::Color4B at(const engine::PixelImage& image, float x, float y) {
    engine::Vec2 p = director()->designToFramePixels({x, y});
    return image.pixel(static_cast<int>(p.x), static_cast<int>(p.y));
  }
  engine::Sprite* addSprite(const std::string& frameName, float x, float y, int z = 0) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frameName);
    sprite->setPosition(x, y);
    scene()->addChild(sprite, z);
    return sprite;
  }

  std::unique_ptr<engine::SdlRenderer> renderer_;
  engine::Texture* atlas_ = nullptr;  // held by the texture cache
};

// Channels within a few steps of each other (GL rounding differs from the software renderer's).
inline ::testing::AssertionResult near(engine::Color4B actual, engine::Color4B expected, int tolerance = 4) {
  auto close = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
  if (close(actual.r, expected.r) && close(actual.g, expected.g) && close(actual.b, expected.b)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "pixel (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b)
                                       << ") is not near (" << int(expected.r) << ", " << int(expected.g) << ", "
                                       << int(expected.b) << ")";
}

}  // namespace render_test
