// What every headless test of a running engine shares, at the engine layer only (engine-only
// suites include it without linking anything above): a Director on a chosen screen, frames of
// 1/60 s, the recorded sound, and touches at design points through the Director's dispatcher.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

#include "engine/audio_backend_recording.h"
#include "engine/audio_engine.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/notification_center.h"
#include "engine/particle_description.h"
#include "engine/scene.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture_cache.h"
#include "engine/touch_dispatcher.h"

class HeadlessEngineTest : public testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  // The window a test runs in: frame pixels, design points, and the content scale of textures.
  struct Screen {
    float frameWidth, frameHeight;
    float designWidth, designHeight;
    float contentScale;
  };
  // The phone the game is drawn for: 2 frame pixels per design point.
  static constexpr Screen kPhone{640, 960, 320, 480, 2};
  // The tall phone: 320 x 568 design points on a 640 x 1136 frame.
  static constexpr Screen kTallPhone{640, 1136, 320, 568, 2};
  // The design size as the frame with textures of scale 2, for tests that never read pixels.
  static constexpr Screen kDesignFrame{320, 480, 320, 480, 2};

  static engine::Director* director() { return engine::Director::sharedDirector(); }
  // A fresh Director, nothing running, on `screen`.
  static void resetDirector(const Screen& screen) {
    director()->reset();
    setScreen(screen);
  }
  static void setScreen(const Screen& screen) {
    director()->setFrameSize(screen.frameWidth, screen.frameHeight);
    director()->setDesignResolutionSize(screen.designWidth, screen.designHeight);
    director()->setContentScaleFactor(screen.contentScale);
  }
  // Resources are looked up in `folders` only, first hit wins.
  static void useSearchPaths(std::initializer_list<const char*> folders) {
    engine::FileUtils* files = engine::FileUtils::sharedFileUtils();
    files->reset();
    for (const char* folder : folders) files->addSearchPath(folder);
  }
  // The audio engine as at start, playing into a recorder that has heard nothing yet.
  static void resetSound() {
    engine::AudioEngine::sharedEngine()->reset();
    recorder()->clear();
  }
  // A fresh Director on `screen`, resources from `folders` only, and silence recorded.
  static void resetEngine(const Screen& screen, std::initializer_list<const char*> folders) {
    resetDirector(screen);
    useSearchPaths(folders);
    resetSound();
  }
  // A node of a test's own class made the way the engine makes its nodes: init(), then left to
  // the autorelease pool; null when init() fails.
  template <class T>
  static T* createNode() {
    T* node = new T();
    if (!node->init()) {
      node->release();
      return nullptr;
    }
    node->autorelease();
    return node;
  }
  // `scene` made the running one by its first frame.
  static engine::Scene* runScene(engine::Scene* scene) {
    director()->runWithScene(scene);
    frames(1);
    return scene;
  }
  // Drops the Director's scenes and every cache of the engine, so the next test loads afresh.
  static void forgetEngineState() {
    director()->reset();
    engine::NotificationCenter::sharedNotificationCenter()->removeEverything();
    engine::SpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFrames();
    engine::TextureCache::sharedTextureCache()->removeAllTextures();
    engine::ParticleDescription::purgeCache();
    engine::FileUtils::sharedFileUtils()->reset();
  }

  static void frames(int count) {
    for (int i = 0; i < count; ++i) director()->mainLoop(kFrame);
  }
  static void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }
  // Runs frames until `done` holds or `limit` seconds have passed; true when it holds.
  template <class Done>
  static bool runUntil(Done done, float limit) {
    for (int i = 0; i < static_cast<int>(limit * 60.0f) && !done(); ++i) frames(1);
    return done();
  }

  static engine::RecordingAudioBackend* recorder() {
    return engine::AudioEngine::sharedEngine()->recordingBackend();
  }

  static engine::TouchDispatcher* touches() { return director()->getTouchDispatcher(); }
  static void down(engine::Vec2 point) { touches()->touchesBegan(0, point); }
  static void move(engine::Vec2 point) { touches()->touchesMoved(0, point); }
  static void up(engine::Vec2 point) { touches()->touchesEnded(0, point); }
  static void down(float x, float y) { down(engine::Vec2(x, y)); }
  static void move(float x, float y) { move(engine::Vec2(x, y)); }
  static void up(float x, float y) { up(engine::Vec2(x, y)); }
  // Where a node stands on the screen, in design points: the point to touch it at.
  static engine::Vec2 worldOf(const engine::Node* node) {
    return node->getParent()->convertToWorldSpace(node->getPosition());
  }
  // A finger put down at a design point and lifted a frame later, as a real tap takes.
  static void tap(engine::Vec2 point) {
    down(point);
    frames(1);
    up(point);
  }
};
