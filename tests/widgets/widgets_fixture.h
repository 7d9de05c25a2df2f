// A headless engine for widget tests: a running scene at content scale factor 2, the widget
// fixtures and the game's Resources as search paths, recorded sound, frames of 1/60 s and touches
// at design points through the Director's TouchDispatcher.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/log_capture.h"
#include "ZQFramework.x5/LayerNoAd.h"
#include "ZQFramework.x5/ZQUtil.h"
#include "engine/audio_backend_recording.h"
#include "engine/audio_engine.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/notification_center.h"
#include "engine/scene.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture_cache.h"
#include "engine/touch_dispatcher.h"
#include "leveldoc/sheet_library.h"

namespace widgets_test {

// A screen as the game writes one: LayerNoAd init, the four loading steps, and every widget
// callback written down as a line ("click b_plain", "switch s_music 1", ...).
class RecordingLayer : public LayerNoAd {
 public:
  static RecordingLayer* create(const std::string& level) {
    auto* layer = new RecordingLayer();
    if (!layer->init()) {
      layer->release();
      return nullptr;
    }
    layer->loadLevel(level);
    layer->autorelease();
    return layer;
  }

  void ZQButtonClickedForUniqueName(std::string name) override { heard.push_back("click " + name); }
  void ZQSwitchButtonValueChanged(bool status, std::string name) override {
    heard.push_back("switch " + name + (status ? " 1" : " 0"));
  }
  void gameWillPause() override {
    heard.push_back("pause");
    LayerNoAd::gameWillPause();
  }
  void gameWillResume() override {
    heard.push_back("resume");
    LayerNoAd::gameWillResume();
  }

  int count(const std::string& line) const {
    return static_cast<int>(std::count(heard.begin(), heard.end(), line));
  }

  std::vector<std::string> heard;
};

class WidgetsTest : public testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    director()->reset();
    director()->setContentScaleFactor(2);
    engine::FileUtils::sharedFileUtils()->reset();
    engine::FileUtils::sharedFileUtils()->addSearchPath(LUMIGRID_TEST_FIXTURES_DIR "/widgets");
    engine::FileUtils::sharedFileUtils()->addSearchPath(LUMIGRID_RESOURCES_DIR);
    engine::AudioEngine::sharedEngine()->reset();
    ZQUtilMgr->transformationInit();
    recorder()->clear();
    scene = engine::Scene::create();
    director()->runWithScene(scene);
    frames(1);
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
  static void frames(int count) {
    for (int i = 0; i < count; ++i) director()->mainLoop(kFrame);
  }
  static engine::RecordingAudioBackend* recorder() {
    return engine::AudioEngine::sharedEngine()->recordingBackend();
  }
  static engine::TouchDispatcher* touches() { return director()->getTouchDispatcher(); }
  static void down(float x, float y) { touches()->touchesBegan(0, engine::Vec2(x, y)); }
  static void move(float x, float y) { touches()->touchesMoved(0, engine::Vec2(x, y)); }
  static void up(float x, float y) { touches()->touchesEnded(0, engine::Vec2(x, y)); }
  static void tap(float x, float y) {
    down(x, y);
    up(x, y);
  }

  // The screen `level` built into the running scene, its set-up frame run.
  RecordingLayer* openScreen(const std::string& level) {
    RecordingLayer* layer = RecordingLayer::create(level);
    scene->addChild(layer);
    frames(1);  // widgets register their touch observers on their first frame
    return layer;
  }

  LogCapture log;  // keeps expected complaints out of the output; tests read it
  engine::Scene* scene = nullptr;  // owned by the director
};

}  // namespace widgets_test
