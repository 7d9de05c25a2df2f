// Shared fixture of the engine tests: a fresh Director around every test, frames at 1/60 s.
#pragma once

#include <gtest/gtest.h>

#include "engine/director.h"
#include "engine/scene.h"

namespace engine_test {

inline constexpr float kFrame = 1.0f / 60.0f;

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { director()->reset(); }
  void TearDown() override { director()->reset(); }

  static engine::Director* director() { return engine::Director::sharedDirector(); }

  void runFrames(int frames, float dt = kFrame) {
    for (int i = 0; i < frames; ++i) director()->mainLoop(dt);
  }

  // A running scene, entered by one frame.
  engine::Scene* startScene() {
    engine::Scene* scene = engine::Scene::create();
    director()->runWithScene(scene);
    director()->mainLoop(0);
    return scene;
  }
};

}  // namespace engine_test
