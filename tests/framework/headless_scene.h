// A running scene driven the way the headless host drives it: 1/60 s frames through the Director.
#pragma once

#include <gtest/gtest.h>

#include "engine/audio_backend_recording.h"
#include "engine/audio_engine.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/scene.h"

class HeadlessSceneTest : public testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    engine::Director::sharedDirector()->reset();
    engine::FileUtils::sharedFileUtils()->addSearchPath(LUMIGRID_RESOURCES_DIR);
    engine::AudioEngine::sharedEngine()->reset();
    recorder()->clear();
    scene = engine::Scene::create();
    engine::Director::sharedDirector()->runWithScene(scene);
    frames(1);  // the scene becomes the running one
  }
  void TearDown() override { engine::Director::sharedDirector()->reset(); }

  static void frames(int count) {
    for (int i = 0; i < count; ++i) engine::Director::sharedDirector()->mainLoop(kFrame);
  }
  static engine::RecordingAudioBackend* recorder() {
    return engine::AudioEngine::sharedEngine()->recordingBackend();
  }
  static void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }

  engine::Scene* scene = nullptr;  // owned by the Director
};
