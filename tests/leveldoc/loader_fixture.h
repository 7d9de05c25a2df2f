// A headless engine for loader tests: a running scene at content scale factor 2, the fixture
// folder as the only resource path, and every cache emptied between tests. Frames are 1/60 s.
#pragma once

#include <gtest/gtest.h>

#include "engine/layer.h"
#include "engine/scene.h"
#include "support/headless_documents.h"
#include "support/log_capture.h"

namespace leveldoc_test {

class LoaderTest : public HeadlessDocumentsTest {
 protected:
  void SetUp() override {
    resetEngine(kDesignFrame, {LUMIGRID_TEST_FIXTURES_DIR "/leveldoc"});
    scene_ = engine::Scene::create();
    root_ = engine::Layer::create();
    scene_->addChild(root_);
    runScene(scene_);
  }
  void TearDown() override { forgetLoadedState(); }

  LogCapture quiet_;  // keeps expected complaints out of the test output; tests nest their own
  engine::Scene* scene_ = nullptr;  // owned by the director
  engine::Layer* root_ = nullptr;   // owned by the scene: the level layer documents build into
};

}  // namespace leveldoc_test
