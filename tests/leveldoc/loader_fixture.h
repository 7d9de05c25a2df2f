// A headless engine for loader tests: a running scene at content scale factor 2, the fixture
// folder as the only resource path, and every cache emptied between tests.
#pragma once

#include <gtest/gtest.h>

#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/layer.h"
#include "engine/notification_center.h"
#include "engine/scene.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture_cache.h"
#include "leveldoc/sheet_library.h"
#include "log_capture.h"

namespace leveldoc_test {

class LoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    director()->reset();
    director()->setContentScaleFactor(2);
    engine::FileUtils::sharedFileUtils()->reset();
    engine::FileUtils::sharedFileUtils()->addSearchPath(LUMIGRID_TEST_FIXTURES_DIR "/leveldoc");
    scene_ = engine::Scene::create();
    root_ = engine::Layer::create();
    scene_->addChild(root_);
    director()->runWithScene(scene_);
    frame();
  }

  void TearDown() override {
    director()->reset();
    engine::NotificationCenter::sharedNotificationCenter()->removeEverything();
    leveldoc::SheetLibrary::sharedLibrary()->purge();
    engine::SpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFrames();
    engine::TextureCache::sharedTextureCache()->removeAllTextures();
    engine::FileUtils::sharedFileUtils()->reset();
  }

  static engine::Director* director() { return engine::Director::sharedDirector(); }
  // One headless frame of 1/60 s.
  static void frame(int count = 1) {
    for (int i = 0; i < count; ++i) director()->mainLoop(1.0f / 60);
  }
  static engine::TouchDispatcher* touches() { return director()->getTouchDispatcher(); }

  LogCapture quiet_;  // keeps expected complaints out of the test output; tests nest their own
  engine::Scene* scene_ = nullptr;  // owned by the director
  engine::Layer* root_ = nullptr;   // owned by the scene: the level layer documents build into
};

}  // namespace leveldoc_test
