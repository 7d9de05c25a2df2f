// A headless engine for the display-widget tests: a running scene at content scale factor 2 on a
// 640 x 960 frame (2 frame pixels per design point), the fixture sheet and the game's Resources as
// search paths, recorded sound, frames of 1/60 s and touches at design points.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ZQFramework.x5/LayerNoAd.h"
#include "ZQFramework.x5/ZQString.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "support/headless_framework.h"
#include "support/log_capture.h"

namespace widgets_display_test {

// A screen that writes every display-widget callback down as a line ("bar pb_fill 0.50", ...).
class ListeningLayer : public LayerNoAd {
 public:
  void ZQScoreCounterValueChanged(long value, std::string name) override {
    heard.push_back(ZQString::stringWithFormat("score %s %ld", name.c_str(), value));
  }
  void ZQItemCounterValueChanged(long value, std::string name) override {
    heard.push_back(ZQString::stringWithFormat("items %s %ld", name.c_str(), value));
  }
  void ZQProgressBarValueChanged(float value, std::string name) override {
    heard.push_back(ZQString::stringWithFormat("bar %s %.2f", name.c_str(), value));
  }
  void ZQProgressTimerValueChanged(float seconds, std::string name) override {
    heard.push_back(ZQString::stringWithFormat("timer %s %.2f", name.c_str(), seconds));
  }
  void ZQProgressMeterValueChanged(float value, std::string name) override {
    heard.push_back(ZQString::stringWithFormat("meter %s %.2f", name.c_str(), value));
  }
  void ZQProgressRadialValueChanged(float value, std::string name) override {
    heard.push_back(ZQString::stringWithFormat("radial %s %.2f", name.c_str(), value));
  }
  void ZQSlideBarValueChanged(float value, std::string name) override {
    heard.push_back(ZQString::stringWithFormat("slide %s %.2f", name.c_str(), value));
  }
  void ZQTableViewButton(std::string sprite, int index, std::string cell,
                         std::string table) override {
    heard.push_back(ZQString::stringWithFormat("cell %s %s %d %s", table.c_str(), sprite.c_str(),
                                               index, cell.c_str()));
  }
  void ZQTableViewMovement(float containerY, float containerHeight, float viewHeight) override {
    movements.push_back({containerY, containerHeight, viewHeight});
  }

  // Lines that start with `prefix`.
  std::vector<std::string> heardStarting(const std::string& prefix) const {
    std::vector<std::string> lines;
    for (const std::string& line : heard) {
      if (line.rfind(prefix, 0) == 0) lines.push_back(line);
    }
    return lines;
  }

  struct Movement {
    float containerY, containerHeight, viewHeight;
  };
  std::vector<std::string> heard;
  std::vector<Movement> movements;
};

// Keeps every draw call: what was drawn and under which scissor.
class CapturingRenderer : public engine::Renderer {
 public:
  struct Draw {
    engine::Texture* texture;
    int count;
    engine::ScissorRect scissor;
    float firstX, firstY;  // the first vertex, frame pixels
  };
  void beginFrame(engine::Color4B) override { draws.clear(); }
  void drawTriangles(engine::Texture* texture, const engine::Vertex* vertices, int count,
                     engine::BlendMode, const engine::ScissorRect& scissor) override {
    draws.push_back({texture, count, scissor, vertices[0].x, vertices[0].y});
  }
  using Renderer::drawTriangles;
  void endFrame() override {}
  int submissionCount() const override { return static_cast<int>(draws.size()); }

  std::vector<Draw> draws;
};

class DisplayTest : public HeadlessFrameworkTest {
 protected:
  void SetUp() override {
    resetFramework(kPhone, {LUMIGRID_TEST_FIXTURES_DIR "/widgets_display", LUMIGRID_RESOURCES_DIR});
    scene = runScene(engine::Scene::create());
  }
  void TearDown() override {
    director()->setRenderer(nullptr);
    forgetScreens();
  }

  template <class Widget>
  Widget* widget(const std::string& name) const {
    return dynamic_cast<Widget*>(layer->levelLoader()->spriteWithUniqueName(name));
  }

  LogCapture log;  // keeps expected complaints out of the output; tests read it
  engine::Scene* scene = nullptr;         // owned by the director
  ListeningLayer* layer = nullptr;        // owned by the scene
};

}  // namespace widgets_display_test
