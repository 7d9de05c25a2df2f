// A headless engine for widget tests: a running scene at content scale factor 2, the widget
// fixtures and the game's Resources as search paths, recorded sound, frames of 1/60 s and touches
// at design points through the Director's TouchDispatcher.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZQFramework.x5/LayerNoAd.h"
#include "engine/scene.h"
#include "support/headless_framework.h"
#include "support/log_capture.h"

namespace widgets_test {

// A screen as the game writes one: LayerNoAd init, the four loading steps, and every widget
// callback written down as a line ("click b_plain", "switch s_music 1", ...).
class RecordingLayer : public LayerNoAd {
 public:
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

class WidgetsTest : public HeadlessFrameworkTest {
 protected:
  void SetUp() override {
    resetFramework(kDesignFrame, {LUMIGRID_TEST_FIXTURES_DIR "/widgets", LUMIGRID_RESOURCES_DIR});
    scene = runScene(engine::Scene::create());
  }
  void TearDown() override { forgetLoadedState(); }

  // A press and release within one frame.
  static void tap(float x, float y) {
    down(x, y);
    up(x, y);
  }

  LogCapture log;  // keeps expected complaints out of the output; tests read it
  engine::Scene* scene = nullptr;  // owned by the director
};

}  // namespace widgets_test
